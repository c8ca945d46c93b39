/*
 * Feeds scripted keys into the queue, at most one entry per call: polls draw on polledKeys, waits
 * on answers, and a wait with no answer left throws EndOfInput.
 */
#include "textio/headless.h"

#include "textio/run_time_error.h"

namespace korvel {

void ScriptedDevice::pumpKeys(KeyQueue& keys, const Screen&) {
  ++polls;
  if (polledKeys.empty()) return;
  // The count is not set again after a delivery, so later entries arrive on successive polls.
  if (pollsBeforeKey > 0) {
    --pollsBeforeKey;
    return;
  }
  typeText(keys, polledKeys.front());
  polledKeys.pop_front();
}

void ScriptedDevice::waitForKey(KeyQueue& keys, const Screen&) {
  ++presents;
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

}  // namespace korvel
