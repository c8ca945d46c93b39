// The command-line parser: how options, values and operands are told apart,
// and the first problem of a wrong command line.
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace korvel::cli {
namespace {

constexpr OptionRule TEST_OPTIONS[] = {
    {"--days", true}, {"--sat", true}, {"--help", false}, {"-h", false}, {"--track", true, true}};

std::string shown(const ParsedArguments& p) {
  std::string s;
  for (const ParsedOption& o : p.options) s += "[" + o.name + "=" + o.value + "]";
  for (const std::string& x : p.operands) s += "<" + x + ">";
  if (!p.error.empty()) s += "!" + p.error;
  return s;
}

TEST(Arguments, OptionsValuesAndOperands) {
  const struct {
    std::vector<std::string> args;
    bool stopAtOperand;
    const char* expected;
  } cases[] = {
      {{}, false, ""},
      {{"--days", "2"}, false, "[--days=2]"},
      {{"--days=2"}, false, "[--days=2]"},
      {{"--days="}, false, "[--days=]"},
      {{"--sat=A=B"}, false, "[--sat=A=B]"},
      {{"--days", "-1"}, false, "[--days=-1]"},  // a value may look like an option
      {{"--sat", "1", "--sat", "2"}, false, "[--sat=1][--sat=2]"},
      {{"-h"}, false, "[-h=]"},
      {{"x", "--help", "y"}, false, "[--help=]<x><y>"},
      {{"--", "--help"}, false, "<--help>"},
      {{"-"}, false, "<->"},
      {{"passes", "--days", "2"}, true, "<passes><--days><2>"},
      {{"--help", "passes", "--bad"}, true, "[--help=]<passes><--bad>"},
      {{"--bad"}, false, "!unknown option '--bad'"},
      {{"--bad=1"}, false, "!unknown option '--bad'"},
      {{"-x"}, false, "!unknown option '-x'"},
      {{"-hx"}, false, "!unknown option '-hx'"},
      {{"--help=yes"}, false, "!option '--help' takes no value"},
      {{"--days"}, false, "!option '--days' needs a value"},
      {{"--DAYS", "2"}, false, "!unknown option '--DAYS'"},
      {{"--\x1b[31m"}, false, "!unknown option '--?[31m'"},
      // An optional value is the next argument unless that is an option;
      // a negative number is a value, to be refused as one.
      {{"--track"}, false, "[--track=]"},
      {{"--track", "0.5"}, false, "[--track=0.5]"},
      {{"--track", "-1"}, false, "[--track=-1]"},
      {{"--track", "-.5", "-h"}, false, "[--track=-.5][-h=]"},
      {{"--track", "-h"}, false, "[--track=][-h=]"},
      {{"--track", "--days", "2"}, false, "[--track=][--days=2]"},
      {{"--track", "-"}, false, "[--track=]<->"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(parseArguments(c.args, TEST_OPTIONS, c.stopAtOperand)), c.expected)
        << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(Arguments, ALongUnknownOptionIsCutInTheMessage) {
  const std::vector<std::string> args{"--" + std::string(300, 'x')};
  const ParsedArguments p = parseArguments(args, TEST_OPTIONS);
  EXPECT_LT(p.error.size(), 100U);
  EXPECT_NE(p.error.find("...'"), std::string::npos);
}

}  // namespace
}  // namespace korvel::cli
