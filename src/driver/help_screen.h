// The help screen the program shows at start and after every run.
#pragma once

namespace korvel {

struct Pc;

// Clears the screen and shows the help text.
void showHelpScreen(Pc& pc);

}  // namespace korvel
