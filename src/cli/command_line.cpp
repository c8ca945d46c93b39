#include "cli/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cli/arguments.h"
#include "cli/passes_options.h"
#include "cli/usage_text.h"
#include "passes/passes_run.h"
#include "passes/printable_text.h"
#include "passes/transmitter.h"

namespace korvel::cli {

namespace {

constexpr int USAGE_ERROR = 2;

constexpr OptionSpec SPECS[] = {{"--help", false}, {"-h", false}, {"--version", false}};

// Writes a text to standard output; a failed write (a full disk) is an error.
int print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "korvel: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

int usageError(const std::string& who, const std::string& error) {
  std::fprintf(stderr, "%s: %s (see '%s --help')\n", who.c_str(), error.c_str(), who.c_str());
  return USAGE_ERROR;
}

double now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int runPassesCommand(std::span<const std::string> args) {
  PassesDefaults defaults;
  defaults.now = now();
  defaults.outputIsTerminal = ::isatty(STDOUT_FILENO) != 0;
  defaults.cores = std::thread::hardware_concurrency();
  const PassesCommand command = parsePassesCommand(args, defaults);
  switch (command.action) {
    case PassesCommand::Action::Help:
      return print(passesUsage());
    case PassesCommand::Action::ListTransmitters:
      return print(passes::transmitterListText({}));
    case PassesCommand::Action::UsageError:
      return usageError("korvel passes", command.error);
    case PassesCommand::Action::Run:
      break;
  }
  return passes::runPasses(command.request, stdout, stderr, STDERR_FILENO);
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedArguments parsed = parseArguments(args, SPECS, true);
  if (!parsed.error.empty()) return usageError("korvel", parsed.error);
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--help" || o.name == "-h") return print(korvelUsage());
  }
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--version") return print(versionText());
  }
  if (parsed.operands.empty()) return usageError("korvel", "no command given");
  const std::string& command = parsed.operands[0];
  const std::span<const std::string> rest(parsed.operands.data() + 1, parsed.operands.size() - 1);
  if (command == "passes") return runPassesCommand(rest);
  return usageError("korvel", "unknown command '" + passes::printable(command) + "'");
}

}  // namespace korvel::cli
