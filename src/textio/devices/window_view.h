// The window view: the 640x200 screen scaled up in a desktop window (SDL2),
// alongside the terminal view; keys typed in either reach the program.
#pragma once

#include <memory>

#include "textio/device.h"

namespace korvel {

class TerminalView;

// A device showing the model both in the terminal and, when a display is
// available, in a window. Returns nullptr when no window can be opened (no
// display, or built without SDL2); the caller then uses the terminal alone.
std::unique_ptr<Device> makeWindowView(TerminalView& terminal);

}  // namespace korvel
