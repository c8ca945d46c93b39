// A small command-line parser: long options with their values ("--days 2"
// or "--days=2"), short flags ("-h"), operands, and "--" ending the options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cli {

// How one option of a command is written: its name and whether a value
// follows it.
struct OptionRule {
  std::string_view name;  // "--days" or "-h"
  bool takesValue = false;
  // The value may be left out ("--track" or "--track 0.5"): the next
  // argument is the value unless it is an option (begins with '-' and is
  // not a negative number).
  bool valueOptional = false;
};

struct ParsedOption {
  std::string name;   // as in its rule
  std::string value;  // empty for a flag
};

struct ParsedArguments {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;  // in the order given
  std::string error;                  // the first problem, for a usage message; empty if none
};

// Parses `args` (without the program's name). With `stopAtOperand` the first
// operand and everything after it are operands (a subcommand's arguments).
ParsedArguments parseArguments(std::span<const std::string> args, std::span<const OptionRule> rules,
                               bool stopAtOperand = false);

}  // namespace korvel::cli
