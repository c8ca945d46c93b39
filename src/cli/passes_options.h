// The options of `korvel passes` turned into a request, or into the usage
// error that names what is wrong.
#pragma once

#include <span>
#include <string>

#include "passes/passes_run.h"

namespace korvel::cli {

// What the environment decides for the defaults.
struct PassesDefaults {
  double now = 0;                 // UTC seconds, for --from now
  bool outputIsTerminal = false;  // table, else csv
  unsigned cores = 1;             // --threads
};

struct PassesCommand {
  enum class Action { Run, Help, ListTransmitters, UsageError } action = Action::Run;
  passes::PassesRequest request;
  std::string error;  // for UsageError: what is wrong, without the program's name
};

PassesCommand parsePassesCommand(std::span<const std::string> args, const PassesDefaults& defaults);

}  // namespace korvel::cli
