/*
 * Walks the arguments once from left to right and sorts them into options, checked against the
 * caller's rules, and operands. The first problem ends the walk with its message in the error
 * field, while what was gathered before it stays in the result, so a caller that needs the full
 * parse must look at the error first.
 */
#include "cli/arguments.h"

#include "text/printable_text.h"

namespace korvel::cli {

namespace {

const OptionRule* findRule(std::span<const OptionRule> rules, std::string_view name) {
  for (const OptionRule& s : rules)
    if (s.name == name) return &s;
  return nullptr;
}

// Option names are quoted in messages as given, cut to a sane length.
constexpr std::size_t LONGEST_NAME_SHOWN = 60;

// "-1" or "-.5": a value (perhaps out of range), never an option.
bool looksNegative(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

}  // namespace

ParsedArguments parseArguments(std::span<const std::string> args, std::span<const OptionRule> rules,
                               bool stopAtOperand) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The size test makes a lone "-" and an empty argument operands.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      if (stopAtOperand) optionsEnded = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" carries its value; "-x" and "--name" stand alone.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    // Without an equals sign the length is npos, which takes the whole argument.
    const std::string name = arg.substr(0, equals);
    const OptionRule* rule = findRule(rules, name);
    if (!rule) {
      parsed.error = "unknown option " + passes::inQuotes(name, LONGEST_NAME_SHOWN);
      return parsed;
    }
    if (!rule->takesValue) {
      if (equals != std::string::npos) {
        parsed.error = "option " + passes::inQuotes(name, LONGEST_NAME_SHOWN) + " takes no value";
        return parsed;
      }
      parsed.options.push_back({name, ""});
      continue;
    }
    if (equals != std::string::npos) {
      parsed.options.push_back({name, arg.substr(equals + 1)});
    } else if (rule->valueOptional) {
      // For an optional value, "-0.5" is taken but "--help" is left to be read as the next option.
      const bool next = i + 1 < args.size() && !args[i + 1].empty() &&
                        (args[i + 1][0] != '-' || looksNegative(args[i + 1]));
      parsed.options.push_back({name, next ? args[++i] : ""});
    } else if (i + 1 < args.size()) {
      // A required value is taken whatever it looks like, even when it begins with a dash.
      parsed.options.push_back({name, args[++i]});
    } else {
      parsed.error = "option " + passes::inQuotes(name, LONGEST_NAME_SHOWN) + " needs a value";
      return parsed;
    }
  }
  return parsed;
}

}  // namespace korvel::cli
