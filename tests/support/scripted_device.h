// A device without a display, for running the whole program in tests: keys
// come from a script, nothing is shown.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "textio/device.h"
#include "textio/keyboard.h"
#include "textio/run_time_error.h"

namespace korvel {

class ScriptedDevice final : public Device {
 public:
  // Keys delivered when the program waits for a key: one entry per wait, so
  // an answer and its Enter form one entry ("39\r").
  std::deque<std::string> answers;
  // Keys delivered by the key poll: the first entry arrives after
  // `pollsBeforeKey` further polls.
  std::deque<std::string> polledKeys;
  long pollsBeforeKey = 0;

  long polls = 0;  // polls seen

  void present(const Screen&) override {}

  void pumpKeys(KeyQueue& keys, const Screen&) override {
    ++polls;
    if (polledKeys.empty()) return;
    if (pollsBeforeKey > 0) {
      --pollsBeforeKey;
      return;
    }
    typeText(keys, polledKeys.front());
    polledKeys.pop_front();
  }

  void waitForKey(KeyQueue& keys, const Screen&) override {
    if (answers.empty()) throw EndOfInput{};
    std::string answer = std::move(answers.front());
    answers.pop_front();
    // Extended keys are written as "\0" + scan code inside an answer.
    for (std::size_t i = 0; i < answer.size(); ++i) {
      if (answer[i] == '\0' && i + 1 < answer.size()) {
        keys.waiting.push_back(answer.substr(i, 2));
        ++i;
      } else {
        keys.waiting.emplace_back(1, answer[i]);
      }
    }
  }
};

}  // namespace korvel
