// The options of `korvel flag` turned into a request, or into the usage
// error that names what is wrong. The site, transmitter, element and
// receiver options are those of `korvel passes`.
#pragma once

#include <span>
#include <string>

#include "cli/passes_options.h"
#include "passes/flag/flag_run.h"

namespace korvel::cli {

struct FlagCommand {
  enum class Action { Run, Help, UsageError } action = Action::Run;
  passes::FlagRequest request;
  std::string error;
};

FlagCommand parseFlagCommand(std::span<const std::string> args, const PassesDefaults& defaults);

}  // namespace korvel::cli
