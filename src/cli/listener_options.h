// The options of `korvel passes` that fit a listener's habits: the picture's
// name and direction, the clock, and the table's width on a terminal.
#pragma once

#include <cstddef>
#include <string>

#include "cli/arguments.h"
#include "passes/inputs/station_save.h"
#include "passes/passes_run.h"

namespace korvel::cli {

struct ListenerOptions {
  bool wide = false;  // --wide
};

// Takes `o` when it is one of these options: true, with `error` set when its
// value is wrong; false for any other option.
bool takeListenerOption(const ParsedOption& o, passes::PassesRequest& r,
                        passes::StationChanges& given, ListenerOptions& seen, std::string& error);

// Once every option is read: the table fitted to the terminal's width
// (`terminalWidth`, 0 when the output is no terminal) unless --wide; the
// usage error, or empty.
std::string finishListenerOptions(passes::PassesRequest& r, const ListenerOptions& seen,
                                  std::size_t terminalWidth, bool outputIsTerminal);

}  // namespace korvel::cli
