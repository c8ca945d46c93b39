// A device without a display, for running the whole program in tests: keys
// come from a script, nothing is shown.
#pragma once

#include <deque>
#include <string>

#include "textio/device.h"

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

  long polls = 0;     // polls seen
  long presents = 0;  // presents seen

  void present(const Screen&) override { ++presents; }
  void pumpKeys(KeyQueue& keys, const Screen& screen) override;
  void waitForKey(KeyQueue& keys, const Screen& screen) override;
};

}  // namespace korvel
