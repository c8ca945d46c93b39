// The device seam: something that shows the screen model and turns real key
// presses into keys in the queue. The only class hierarchy of the program.
#pragma once

#include "textio/keyboard.h"
#include "textio/screen.h"

namespace korvel {

class Device {
 public:
  virtual ~Device() = default;
  // Shows the model as it stands now.
  virtual void present(const Screen& screen) = 0;
  // Moves keys that are waiting into the queue; never waits. May also show
  // the model when it has changed and enough time has passed.
  virtual void pumpKeys(KeyQueue& keys, const Screen& screen) = 0;
  // Shows the model, then waits until at least one key is in the queue.
  // Throws EndOfInput when no key can come any more.
  virtual void waitForKey(KeyQueue& keys, const Screen& screen) = 0;
};

}  // namespace korvel
