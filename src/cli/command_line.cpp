/*
 * Runs the korvel subcommands. The top-level options are parsed up to the first operand, which
 * names the command, and the arguments after it go to that command's runner. A runner gathers
 * defaults from the environment and the station file, parses its arguments over them, and then
 * prints a text, reports an error or starts the run. Because the parser needs the station's values
 * as defaults, each runner first looks through the raw arguments to learn whether the station file
 * is to be ignored. Results go to standard output, messages to standard error, and each outcome
 * becomes an exit status.
 */
#include "cli/command_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/arguments.h"
#include "cli/flag_options.h"
#include "cli/identify_options.h"
#include "cli/passes_options.h"
#include "cli/usage_text.h"
#include "passes/inputs/element_sources.h"
#include "passes/inputs/regular_files.h"
#include "passes/inputs/station_file.h"
#include "passes/objects/transmitter.h"
#include "passes/passes_run.h"
#include "text/printable_text.h"

namespace korvel::cli {

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int FAILED = 1;
constexpr std::string_view PASSES = "korvel passes";
constexpr std::string_view FLAG = "korvel flag";
constexpr std::string_view IDENTIFY = "korvel identify";

// Options of the subcommands need no entry here, since parsing stops at the first operand.
constexpr OptionRule KORVEL_OPTIONS[] = {{"--help", false}, {"-h", false}, {"--version", false}};

// Writes a text to standard output; a failed write (a full disk) is an error.
int print(const std::string& text) {
  // The count written is not looked at here: a failure stays recorded in the stream, where ferror
  // finds it, and the flush brings out errors that buffering would hide until exit.
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "korvel: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

// Gives back the status so that a caller can report and leave in one statement. With "korvel flag"
// as the name, the line ends in "(see 'korvel flag --help')".
int usageError(const std::string& who, const std::string& error) {
  std::fprintf(stderr, "%s: %s (see '%s --help')\n", who.c_str(), error.c_str(), who.c_str());
  return USAGE_ERROR;
}

// Every line a command writes on standard error but the progress bar: its
// name, then the message.
void noteOf(std::string_view who, const std::string& message) {
  // Written by length and not as a format, so a percent sign in a message comes out unchanged.
  const std::string line = std::string(who) + ": " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}
// These wrappers fix the command's name, which leaves a function of the message alone that can be
// handed to a run as its way to report.
void passesNote(const std::string& message) { noteOf(PASSES, message); }
void flagNote(const std::string& message) { noteOf(FLAG, message); }

void identifyNote(const std::string& message) { noteOf(IDENTIFY, message); }

// The exit status of a command for the outcome of a step: 0 when it is
// done, 1 after its message.
int exitStatus(const passes::Status& status, std::string_view who = PASSES) {
  if (status) return 0;
  noteOf(who, status.message());
  return FAILED;
}

// Seconds since the Unix epoch, with their fraction.
double now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A file name of the station file as the user means it: "~/" is the home
// directory, a relative name is taken from the current directory.
std::string expandedPath(const std::string& name) {
  // With HOME set to /home/u, "~/a.txt" becomes "/home/u/a.txt", as substr(1) keeps the slash. A
  // name such as "~u/a.txt" is left alone, and so is every name when HOME is unset or empty.
  const char* home = std::getenv("HOME");
  if (name.rfind("~/", 0) == 0 && home && *home) return std::string(home) + name.substr(1);
  return name;
}

// Dots are resolved in the text alone, so the file need not exist and links are not followed: in
// /data, "sub/../a.txt" gives "/data/a.txt". If the current directory cannot be found, the name
// comes back as it was given.
std::string absolutePath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(expandedPath(name), ec);
  return ec ? name : path.lexically_normal().string();
}

// "--a", "--a and --b", "--a, --b and --c".
std::string listText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

int saveStation(const std::string& path, const PassesCommand& command) {
  if (path.empty()) return exitStatus(passes::Failure{"no place for the station file (set HOME)"});
  if (!command.unsaved.empty())
    passesNote("note: the station file has no place for " + listText(command.unsaved) +
               (command.unsaved.size() == 1 ? "; it is not saved" : "; they are not saved"));
  // A copy, because the command is const and the file names in it are rewritten below.
  passes::StationChanges changes = command.station;
  // Element files named now are kept wherever the next run starts.
  if (changes.elementFiles)
    for (std::string& f : *changes.elementFiles) f = absolutePath(f);
  if (changes.earthOrientation) *changes.earthOrientation = absolutePath(*changes.earthOrientation);
  if (const passes::Status saved = passes::saveStationChanges(path, changes); !saved)
    return exitStatus(passes::Failure{passes::printable(saved.message())});
  return print("Saved the station in " + passes::printable(path) + "\n");
}

// The width of the terminal on standard output: COLUMNS when it holds a
// number, else the terminal's own size, else 80; 0 when it is no terminal.
std::size_t terminalWidth() {
  // This comes first, so COLUMNS has no effect when the output goes to a file or a pipe.
  if (::isatty(STDOUT_FILENO) == 0) return 0;
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    const long n = std::strtol(columns, &end, 10);
    // The whole text must be a number: "80x" and an empty value fall through to the terminal's own
    // size. The upper bound also turns away the LONG_MAX that strtol returns on overflow.
    if (end != columns && *end == '\0' && n > 0 && n < 100000) return static_cast<std::size_t>(n);
  }
  winsize size{};
  // A terminal may report zero columns, which counts as not knowing.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// A usage error when the picture would go over a file the run reads: its
// element files (those named, or the default here) or its station file.
std::string outputClash(const passes::PassesRequest& r, const std::string& stationPath) {
  // An empty result means that there is no clash.
  if (r.plotFile.empty()) return {};
  std::vector<std::string> inputs = r.elementFiles;
  // Without named files, the defaults of the current directory are compared instead. If looking
  // for them fails, the list stays empty and that failure is not reported from here.
  if (inputs.empty())
    if (const auto found = passes::defaultElementFiles(".")) inputs = *found;
  const std::string plot = "--plot " + passes::inQuotes(r.plotFile);
  for (const std::string& input : inputs)
    if (passes::sameFile(r.plotFile, input))
      return plot + " is the element file " + passes::inQuotes(input) + " of this run";
  if (!stationPath.empty() && passes::sameFile(r.plotFile, stationPath))
    return plot + " is the station file " + passes::inQuotes(stationPath);
  return {};
}

// The defaults of the environment and the station file, unless the choice
// ignores it; the failure when the station file is wrong.
passes::Status passesDefaultsFor(const StationChoice& choice, PassesDefaults& defaults,
                                 passes::StationSettings& station, std::string& stationPath) {
  defaults.now = now();
  defaults.outputIsTerminal = ::isatty(STDOUT_FILENO) != 0;
  defaults.terminalWidth = terminalWidth();
  defaults.cores = std::thread::hardware_concurrency();
  stationPath = passes::stationFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // A save needs the file's present content even when the run ignores it. In that case
  // stationOnDisk is set below and station is not, and a file that cannot be read stops the save
  // as well.
  if ((!choice.ignore || choice.save) && !stationPath.empty()) {
    const passes::StationRead read = passes::readStationFile(stationPath);
    if (!read) return passes::Failure{read.message()};
    // A read can succeed without holding any settings; the defaults then stay without a station.
    if (read->has_value()) {
      station = **read;
      // No shell has seen the names in the file, so "~/" has to be expanded here.
      for (std::string& f : station.elementFiles) f = expandedPath(f);
      if (!station.earthOrientation.empty())
        station.earthOrientation = expandedPath(station.earthOrientation);
      // Both pointers refer to the caller's object, which must live for as long as the defaults
      // are used. The callers keep the two side by side as local variables.
      defaults.stationOnDisk = &station;
      if (!choice.ignore) defaults.station = &station;
    }
  }
  return passes::Done{};
}

int runFlagCommand(std::span<const std::string> args) {
  PassesDefaults defaults;
  passes::StationSettings station;
  std::string stationPath;
  StationChoice choice;
  for (const std::string& a : args) choice.ignore = choice.ignore || a == "--no-station";
  if (const passes::Status s = passesDefaultsFor(choice, defaults, station, stationPath); !s)
    return exitStatus(s, FLAG);
  const FlagCommand command = parseFlagCommand(args, defaults);
  switch (command.action) {
    case FlagCommand::Action::Help:
      return print(flagUsage());
    case FlagCommand::Action::UsageError:
      return usageError(std::string(FLAG), command.error);
    case FlagCommand::Action::Run:
      break;
  }
  return exitStatus(passes::runFlag(command.request, stdout, flagNote), FLAG);
}

int runPassesCommand(std::span<const std::string> args) {
  PassesDefaults defaults;
  passes::StationSettings station;
  std::string stationPath;
  if (const passes::Status s =
          passesDefaultsFor(stationChoice(args), defaults, station, stationPath);
      !s)
    return exitStatus(s);

  const PassesCommand command = parsePassesCommand(args, defaults);
  switch (command.action) {
    case PassesCommand::Action::Help:
      return print(passesUsage());
    case PassesCommand::Action::ListTransmitters:
      return print(passes::transmitterListText(command.ownTransmitters, command.stepsSettings));
    case PassesCommand::Action::SaveStation:
      return saveStation(stationPath, command);
    case PassesCommand::Action::UsageError:
      return usageError(std::string(PASSES), command.error);
    case PassesCommand::Action::Run:
      break;
  }
  // An ignored station file is no input of the run, so an empty path is passed and outputClash
  // leaves out that comparison. The check has to come before runPasses, which is given the
  // picture's name.
  const std::string clash = outputClash(command.request, defaults.station ? stationPath : "");
  if (!clash.empty()) return usageError(std::string(PASSES), clash);
  return exitStatus(passes::runPasses(command.request, stdout, passesNote, STDERR_FILENO));
}

// Fills in just the defaults that parseIdentifyCommand reads: the time, whether the output is a
// terminal, the number of cores and the station.
int runIdentifyCommand(std::span<const std::string> args) {
  PassesDefaults defaults;
  defaults.now = now();
  defaults.outputIsTerminal = ::isatty(STDOUT_FILENO) != 0;
  defaults.cores = std::thread::hardware_concurrency();
  const std::string stationPath =
      passes::stationFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // Declared outside the block because defaults.station points to it until the arguments are
  // parsed.
  passes::StationSettings station;
  if (!identifyIgnoresStation(args) && !stationPath.empty()) {
    const passes::StationRead read = passes::readStationFile(stationPath);
    if (!read) return exitStatus(passes::Failure{read.message()}, IDENTIFY);
    if (read->has_value()) {
      station = **read;
      for (std::string& f : station.elementFiles) f = expandedPath(f);
      defaults.station = &station;
    }
  }
  const IdentifyCommand command = parseIdentifyCommand(args, defaults);
  switch (command.action) {
    case IdentifyCommand::Action::Help:
      return print(identifyUsage());
    case IdentifyCommand::Action::UsageError:
      return usageError(std::string(IDENTIFY), command.error);
    case IdentifyCommand::Action::Run:
      break;
  }
  return exitStatus(identify::runIdentify(command.request, stdout, identifyNote), IDENTIFY);
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  // Skips the program's name, so argc must be at least 1.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Stopping at the operand leaves "--help" in "korvel passes --help" to the passes command, while
  // "korvel --help passes" is answered here.
  const ParsedArguments parsed = parseArguments(args, KORVEL_OPTIONS, true);
  if (!parsed.error.empty()) return usageError("korvel", parsed.error);
  // Two loops let help win over the version in either order: "--version --help" prints the usage
  // text.
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--help" || o.name == "-h") return print(korvelUsage());
  }
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--version") return print(versionText());
  }
  if (parsed.operands.empty()) return usageError("korvel", "no command given");
  const std::string& command = parsed.operands[0];
  // The operands are known not to be empty here, so the pointer is valid; a command without
  // arguments gives an empty span. The span refers to the strings in parsed, which outlives the
  // call.
  const std::span<const std::string> rest(parsed.operands.data() + 1, parsed.operands.size() - 1);
  if (command == "passes") return runPassesCommand(rest);
  if (command == "flag") return runFlagCommand(rest);
  if (command == "identify") return runIdentifyCommand(rest);
  return usageError("korvel", "unknown command '" + passes::printable(command) + "'");
}

}  // namespace korvel::cli
