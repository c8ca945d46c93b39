// The options of `korvel identify` turned into a request, or into the
// usage error that names what is wrong.
#pragma once

#include <span>
#include <string>

#include "cli/passes_options.h"
#include "identify/identify_run.h"

namespace korvel::cli {

struct IdentifyCommand {
  enum class Action { Run, Help, UsageError } action = Action::Run;
  identify::IdentifyRequest request;
  std::string error;  // for UsageError: what is wrong, without the program's name
};

// The station file's observer, transmitter and element files are the
// defaults, as for `korvel passes`; --no-station ignores them.
bool identifyIgnoresStation(std::span<const std::string> args);
IdentifyCommand parseIdentifyCommand(std::span<const std::string> args,
                                     const PassesDefaults& defaults);

}  // namespace korvel::cli
