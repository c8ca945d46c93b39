/*
 * Turns the arguments of korvel flag into a request in two stages. Its own options are read and
 * checked here, while those shared with korvel passes are gathered as text again and handed to
 * parsePassesCommand, so that their values are judged in one place. The single operand is the
 * event log.
 */
#include "cli/flag_options.h"

#include <vector>

#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::cli {

namespace {

constexpr OptionRule OWN[] = {
    {"--time-column", true},
    {"--freq-column", true},
    {"--time-tolerance", true},
    {"--freq-tolerance", true},
};
// What `korvel passes` knows and a log's flags can use.
constexpr std::string_view SHARED[] = {
    "--site",          "--elements",    "--sat",  "--model", "--threads",
    "--min-elevation", "--transmitter", "--moon", "--dial",  "--mode",
    "--passband",      "--no-station",  "--help", "-h"};

FlagCommand usageError(std::string error) {
  FlagCommand c;
  c.action = FlagCommand::Action::UsageError;
  c.error = std::move(error);
  return c;
}

using passes::inQuotes;

}  // namespace

FlagCommand parseFlagCommand(std::span<const std::string> args, const PassesDefaults& defaults) {
  // The rules of korvel passes are all included, not just the shared ones, so an option that has
  // no use here is refused as not belonging to korvel flag, not as unknown.
  std::vector<OptionRule> specs(std::begin(OWN), std::end(OWN));
  for (const OptionRule& s : passesOptionRules()) specs.push_back(s);
  const ParsedArguments parsed = parseArguments(args, specs);
  if (!parsed.error.empty()) return usageError(parsed.error);

  FlagCommand command;
  passes::FlagRequest& r = command.request;
  std::vector<std::string> shared;
  for (const ParsedOption& o : parsed.options) {
    // Help counts from where it stands: a wrong value before it is still reported as an error.
    if (o.name == "--help" || o.name == "-h") {
      command.action = FlagCommand::Action::Help;
      return command;
    }
    const std::string& v = o.value;
    if (o.name == "--time-column" || o.name == "--freq-column") {
      if (v.empty()) return usageError(o.name + " needs a column name");
      (o.name == "--time-column" ? r.columns.time : r.columns.frequency) = v;
    } else if (o.name == "--time-tolerance") {
      const std::optional<double> s = passes::decimalNumber(v);
      if (!s || *s < 0 || *s > 3600)
        return usageError("--time-tolerance " + inQuotes(v) + " is not 0 to 3600 seconds");
      r.timeTolerance = *s;
    } else if (o.name == "--freq-tolerance") {
      const std::optional<double> hz = passes::decimalNumber(v);
      if (!hz || *hz < 0 || *hz > 1e6)
        return usageError("--freq-tolerance " + inQuotes(v) + " is not a number of Hz from 0");
      r.dopplerTolerance = *hz;
    } else if (std::find(std::begin(SHARED), std::end(SHARED), o.name) != std::end(SHARED)) {
      // The value is joined to its name with an equals sign, so one that is empty or begins with a
      // dash stays with its option when the text is parsed again.
      bool takesValue = false;
      for (const OptionRule& s : passesOptionRules())
        if (s.name == o.name) takesValue = s.takesValue;
      shared.push_back(takesValue ? o.name + "=" + v : o.name);
    } else {
      return usageError(o.name + " does not belong to korvel flag");
    }
  }
  if (parsed.operands.empty()) return usageError("no event log given");
  if (parsed.operands.size() > 1)
    return usageError("unexpected argument " + inQuotes(parsed.operands[1]));
  r.eventsFile = parsed.operands[0];
  // Help cannot turn up in this second parse, since the loop above returns on it before anything
  // is added to the shared list.
  const PassesCommand passes = parsePassesCommand(shared, defaults);
  if (passes.action == PassesCommand::Action::UsageError) return usageError(passes.error);
  r.passes = passes.request;
  return command;
}

}  // namespace korvel::cli
