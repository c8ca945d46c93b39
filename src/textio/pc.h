// The emulated PC: screen model, keyboard queue, clock and the device that
// shows them. Passed to everything that talks to the user.
#pragma once

#include <string>

#include "textio/clock.h"
#include "textio/device.h"
#include "textio/keyboard.h"
#include "textio/screen.h"

namespace korvel {

struct Pc {
  Screen screen;
  KeyQueue keys;
  Clock clock;
  Device* device = nullptr;
};

// The waiting key, or empty text when none waits. Never waits. Ctrl-C and
// Ctrl-Break end the program with "*Break*".
std::string pollKey(Pc& pc);
// Waits for one key and returns it (the screen is shown first).
std::string waitKey(Pc& pc);
// Ends the program with "*Break*" when Ctrl-C or Ctrl-Break has been typed;
// other typed keys stay for the prompts to come. Never waits: for long work
// between prompts, such as reading a file.
void honourBreak(Pc& pc);
// Drops every typed-ahead key.
void dropTypedKeys(Pc& pc);
// Shows the screen model now.
void present(Pc& pc);

}  // namespace korvel
