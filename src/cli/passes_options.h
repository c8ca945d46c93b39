// The options of `korvel passes` turned into a request, or into the usage
// error that names what is wrong.
#pragma once

#include <span>
#include <string>

#include "cli/arguments.h"
#include "passes/inputs/station_file.h"
#include "passes/inputs/station_save.h"
#include "passes/passes_run.h"

namespace korvel::cli {

// What the environment decides for the defaults.
struct PassesDefaults {
  double now = 0;                 // UTC seconds, for --from now
  bool outputIsTerminal = false;  // table, else csv
  unsigned cores = 1;             // --threads
  // The station file's settings for the run (null: none, or --no-station),
  // and those the file holds now, whose transmitters --save-station may
  // name (null: none).
  const passes::StationSettings* station = nullptr;
  const passes::StationSettings* stationOnDisk = nullptr;
  std::size_t terminalWidth = 0;  // the terminal's columns; 0 when not a terminal
};

struct PassesCommand {
  enum class Action { Run, Help, ListTransmitters, SaveStation, UsageError } action = Action::Run;
  passes::PassesRequest request;
  passes::StationChanges station;    // for SaveStation: what to change
  std::vector<std::string> unsaved;  // for SaveStation: options given that it cannot keep
  std::vector<passes::Transmitter> ownTransmitters;  // for ListTransmitters
  std::vector<passes::StepsSetting> stepsSettings;   // for ListTransmitters
  std::string error;  // for UsageError: what is wrong, without the program's name
};

// Whether the arguments ask to ignore the station file, or to save it.
struct StationChoice {
  bool ignore = false;  // --no-station
  bool save = false;    // --save-station
};
StationChoice stationChoice(std::span<const std::string> args);

// The options `korvel passes` knows, for commands that share some of them.
std::span<const OptionRule> passesOptionRules();

PassesCommand parsePassesCommand(std::span<const std::string> args, const PassesDefaults& defaults);

}  // namespace korvel::cli
