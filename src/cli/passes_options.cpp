/*
 * Turns the arguments of `korvel passes` into a filled request, a request for help or a list, a
 * set of changes to save, or a usage error. parsePassesCommand starts from the environment's
 * defaults, lays the station's settings over them and then the options over both, so the command
 * line wins. Each option the station file can keep is also noted in a second record, which alone
 * is what --save-station hands on. What depends on several options, such as the track's default
 * step, is settled after the last one is read.
 */
#include "cli/passes_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "cli/arguments.h"
#include "cli/listener_options.h"
#include "cli/receiver_values.h"
#include "passes/inputs/site_text.h"
#include "passes/inputs/time_text.h"
#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::cli {

namespace {

// The error texts below and the help write these limits out as plain digits (366, 1024, 86400), so
// a new value here has to be carried into them too.
constexpr double MAX_DAYS = 366;
constexpr unsigned MAX_THREADS = 1024;

constexpr double MAX_TRACK_STEP = 86400;  // seconds

// The first flag says that the option takes a value; the second, set for --track alone, that the
// value may be left out. An option listed here but given no branch in parsePassesCommand is
// accepted and has no effect there, which is how --no-station passes through: stationChoice reads
// it.
constexpr OptionRule PASSES_OPTIONS[] = {
    {"--site", true},
    {"--elements", true},
    {"--sat", true},
    {"--from", true},
    {"--days", true},
    {"--format", true},
    {"--model", true},
    {"--threads", true},
    {"--min-elevation", true},
    {"--help", false},
    {"-h", false},
    {"--transmitter", true},
    {"--list-transmitters", false},
    {"--track", true, true},
    {"--plot", true},
    {"--earth-orientation", true},
    {"--no-station", false},
    {"--save-station", false},
    {"--moon", false},
    {"--dial", true},
    {"--mode", true},
    {"--passband", true},
    {"--satcat", true},
    {"--min-signal", true},
    {"--sort", true},
    {"--utc", false},
    {"--time-down", false},
    {"--wide", false},
};

// Options of one run, which the station file has no place for.
constexpr std::array<std::string_view, 12> UNSAVED = {
    "--sat",  "--from", "--days",   "--format",     "--threads", "--track",
    "--plot", "--moon", "--satcat", "--min-signal", "--sort",    "--wide"};

using passes::inQuotes;

// Starts from a fresh command, so the values read before the error do not reach the caller.
PassesCommand usageError(std::string error) {
  PassesCommand c;
  c.action = PassesCommand::Action::UsageError;
  c.error = std::move(error);
  return c;
}

// The request's starting point: the station's settings where it has them.
void applyStation(const passes::StationSettings& s, passes::PassesRequest& r, bool& haveSite) {
  // Position, name and locator describe one place and are taken over together; without an observer
  // haveSite stays false and --site is required.
  if (s.observer) {
    r.observer = *s.observer;
    r.observerName = s.observerName;
    r.observerLocator = s.observerLocator;
    haveSite = true;
  }
  // The station's own transmitters are searched along with its chosen name. A name that is not
  // found leaves the request's transmitter as it was.
  if (s.transmitter)
    if (const auto t = passes::findTransmitter(*s.transmitter, s.transmitters)) r.transmitter = *t;
  r.elementFiles = s.elementFiles;
  if (s.minimumElevation) r.minimumElevation = *s.minimumElevation;
  r.model = s.model;
  r.receiver.dialHz = s.dialHz;
  if (s.mode) r.receiver.mode = *s.mode;
  if (s.passbandLowHz) r.receiver.passbandLowHz = *s.passbandLowHz;
  if (s.passbandHighHz) r.receiver.passbandHighHz = *s.passbandHighHz;
  r.receiver.carrierAudioHz = s.carrierAudioHz;
  r.earthOrientationFile = s.earthOrientation;
  r.utc = s.utc.value_or(false);
  r.timeDown = s.timeDown.value_or(false);
}

}  // namespace

std::span<const OptionRule> passesOptionRules() { return PASSES_OPTIONS; }

// Answers only the two questions about the station file, apart from the full parse. A parse error
// is not reported here: parsePassesCommand reads the same arguments again and returns it.
StationChoice stationChoice(std::span<const std::string> args) {
  StationChoice choice;
  for (const ParsedOption& o : parseArguments(args, PASSES_OPTIONS).options) {
    choice.ignore = choice.ignore || o.name == "--no-station";
    choice.save = choice.save || o.name == "--save-station";
  }
  return choice;
}

PassesCommand parsePassesCommand(std::span<const std::string> args,
                                 const PassesDefaults& defaults) {
  const ParsedArguments parsed = parseArguments(args, PASSES_OPTIONS);
  if (!parsed.error.empty()) return usageError(parsed.error);

  PassesCommand command;
  passes::PassesRequest& r = command.request;
  r.start = defaults.now;
  r.format = defaults.outputIsTerminal ? passes::OutputFormat::Table : passes::OutputFormat::Csv;
  // A core count of 0 becomes one thread, the least that --threads accepts.
  r.threads = std::max(defaults.cores, 1U);
  bool haveSite = false;
  // The names --transmitter may use: those of the run's station, else those of the file on disk,
  // so that --save-station can name one even when the run itself ignores the file, else none.
  const std::vector<passes::Transmitter> own = defaults.station ? defaults.station->transmitters
                                               : defaults.stationOnDisk
                                                   ? defaults.stationOnDisk->transmitters
                                                   : std::vector<passes::Transmitter>{};
  if (defaults.station) applyStation(*defaults.station, r, haveSite);
  // What the command line gives, for --save-station.
  passes::StationChanges given;
  bool elementsGiven = false, saving = false, moonNamed = false;
  ListenerOptions listener;

  // Help is looked for before any value is checked, so `--days x --help` prints the help instead
  // of an error. It also wins over --list-transmitters in either order.
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--help" || o.name == "-h") {
      command.action = PassesCommand::Action::Help;
      return command;
    }
  }
  // The list needs no site and no valid values, so it too returns before they are checked.
  // --save-station is only noted here, because its values must first be read.
  for (const ParsedOption& o : parsed.options) {
    if (o.name == "--list-transmitters") {
      command.action = PassesCommand::Action::ListTransmitters;
      command.ownTransmitters = own;
      if (defaults.station) command.stepsSettings = defaults.station->beamSteps;
      return command;
    }
    saving = saving || o.name == "--save-station";
  }
  // Options are read in the order given: a repeated one such as --days keeps its last value, while
  // --elements and --sat add to a list.
  for (const ParsedOption& o : parsed.options) {
    const std::string& v = o.value;
    if (std::string error; takeListenerOption(o, r, given, listener, error)) {
      if (!error.empty()) return usageError(error);
      continue;
    }
    if (o.name == "--site") {
      const passes::ParsedSite site = passes::parseSite(v);
      if (!site.site) return usageError("--site " + inQuotes(v) + ": " + site.problem);
      r.observer = *site.site;
      // The station's name belongs to the station's position and would be wrong beside another
      // site.
      r.observerName.clear();
      r.observerLocator = site.locator;
      haveSite = true;
      given.observer = *site.site;
      given.observerLocator = site.locator;
    } else if (o.name == "--elements") {
      if (v.empty()) return usageError("--elements needs a file name");
      // Files named here take the place of the station's.
      if (!elementsGiven) {
        // Cleared at the first --elements only, so `--elements a --elements b` ends with both a
        // and b. emplace makes the list to save exist before the push_back below writes through
        // it.
        r.elementFiles.clear();
        given.elementFiles.emplace();
      }
      elementsGiven = true;
      r.elementFiles.push_back(v);
      given.elementFiles->push_back(v);
    } else if (o.name == "--sat") {
      if (v.empty()) return usageError("--sat needs a catalogue number or a name");
      // The Moon is no element set: --sat MOON asks for it.
      if (isMoonName(v)) {
        r.moon = true;
        // Told apart from --moon, which adds the Moon to the other objects; see moonOnly below.
        moonNamed = true;
      } else {
        r.satellites.push_back(v);
      }
    } else if (o.name == "--from") {
      const std::optional<double> t = passes::parseMoment(v, defaults.now);
      if (!t)
        return usageError("--from " + inQuotes(v) +
                          " is not 'now' or an ISO 8601 time such as 2008-09-20T12:00:00Z");
      r.start = *t;
    } else if (o.name == "--days") {
      const std::optional<double> days = passes::decimalNumber(v);
      // Written as !(x > 0) so that a value that is not a number is refused as well; 366 is
      // accepted, 366.5 is not.
      if (!days || !(*days > 0) || *days > MAX_DAYS)
        return usageError("--days " + inQuotes(v) +
                          " is not a number of days above 0 and up to 366");
      r.days = *days;
    } else if (o.name == "--format") {
      if (v == "table") {
        r.format = passes::OutputFormat::Table;
      } else if (v == "csv") {
        r.format = passes::OutputFormat::Csv;
      } else if (v == "json") {
        r.format = passes::OutputFormat::Json;
      } else {
        return usageError("--format " + inQuotes(v) + " is not table, csv or json");
      }
    } else if (o.name == "--model") {
      if (v == "sgp4") {
        r.model = passes::ModelKind::Sgp4;
      } else if (v == "korvel") {
        r.model = passes::ModelKind::Korvel;
      } else {
        return usageError("--model " + inQuotes(v) + " is not sgp4 or korvel");
      }
      given.model = r.model;
    } else if (o.name == "--threads") {
      const std::optional<double> n = passes::decimalNumber(v);
      // The range is tested before the cast, since converting a double that does not fit an
      // unsigned is undefined. 2.5 fails because its floor is 2.
      if (!n || *n < 1 || *n > MAX_THREADS || *n != std::floor(*n))
        return usageError("--threads " + inQuotes(v) + " is not a whole number from 1 to 1024");
      r.threads = static_cast<unsigned>(*n);
    } else if (o.name == "--transmitter") {
      const std::optional<passes::Transmitter> t = passes::findTransmitter(v, own);
      if (!t)
        return usageError("--transmitter " + inQuotes(v) +
                          " is not a known transmitter: --list-transmitters lists them");
      r.transmitter = *t;
      // Saved under the name the transmitter itself carries, not as it was typed.
      given.transmitter = t->name;
    } else if (o.name == "--moon") {
      r.moon = true;
    } else if (o.name == "--dial") {
      const std::optional<double> hz = passes::decimalNumber(v);
      if (!hz || !(*hz > 0) || *hz > 1e12)
        return usageError("--dial " + inQuotes(v) + " is not a frequency in Hz above 0");
      r.receiver.dialHz = *hz;
      given.dialHz = *hz;
    } else if (o.name == "--mode") {
      if (v != "usb" && v != "lsb")
        return usageError("--mode " + inQuotes(v) + " is not usb or lsb");
      r.receiver.mode = v == "usb" ? passes::Sideband::Usb : passes::Sideband::Lsb;
      given.mode = r.receiver.mode;
    } else if (o.name == "--passband") {
      const auto band = passbandOf(v);
      if (!band)
        return usageError("--passband " + inQuotes(v) +
                          " is not two tones in Hz, the lower first, such as 300-2700");
      r.receiver.passbandLowHz = band->first;
      r.receiver.passbandHighHz = band->second;
      given.passbandLowHz = band->first;
      given.passbandHighHz = band->second;
    } else if (o.name == "--satcat") {
      if (v.empty()) return usageError("--satcat needs a file name");
      r.satcatFile = v;
    } else if (o.name == "--min-signal") {
      const std::optional<double> db = passes::decimalNumber(v);
      if (!db || *db < -1000 || *db > 1000)
        return usageError("--min-signal " + inQuotes(v) + " is not a number of dB");
      r.minimumSignal = *db;
    } else if (o.name == "--sort") {
      if (v != "time" && v != "signal")
        return usageError("--sort " + inQuotes(v) + " is not time or signal");
      r.sortBySignal = v == "signal";
    } else if (o.name == "--track") {
      // An empty value stands for --track without a step and becomes 0, a mark that is replaced
      // once the transmitter is final. A typed 0 cannot be mistaken for it, as it lies below
      // MIN_TRACK_STEP and is refused.
      const std::optional<double> step = v.empty() ? 0.0 : passes::decimalNumber(v);
      if (!step || (!v.empty() && *step < MIN_TRACK_STEP) || *step > MAX_TRACK_STEP)
        return usageError("--track " + inQuotes(v) + " is not a step of 0.1 to 86400 seconds");
      r.trackStep = *step;
    } else if (o.name == "--earth-orientation") {
      if (v.empty()) return usageError("--earth-orientation needs a file name");
      r.earthOrientationFile = v;
      given.earthOrientation = v;
    } else if (o.name == "--min-elevation") {
      const std::optional<double> e = passes::decimalNumber(v);
      if (!e || *e < -90 || *e > 90)
        return usageError("--min-elevation " + inQuotes(v) +
                          " is not a number of degrees from -90 to 90");
      r.minimumElevation = *e;
      given.minimumElevation = *e;
    }
  }
  if (!parsed.operands.empty())
    return usageError("unexpected argument " + inQuotes(parsed.operands[0]));
  // Saving comes after every value and operand was checked, but before a site is asked for, so
  // `--save-station --utc` works alone. What is saved is `given`, not the request, which also
  // holds defaults and old settings.
  if (saving) {
    command.action = PassesCommand::Action::SaveStation;
    command.station = given;
    // Names each option that cannot be kept once, in the order of first use: `--sat ISS --sat
    // 25544 --days 3` gives --sat, --days.
    for (const ParsedOption& o : parsed.options)
      if (std::find(UNSAVED.begin(), UNSAVED.end(), o.name) != UNSAVED.end() &&
          std::find(command.unsaved.begin(), command.unsaved.end(), o.name) ==
              command.unsaved.end())
        command.unsaved.push_back(o.name);
    return command;
  }
  if (!haveSite) return usageError("--site is required (or an observer in the station file)");
  // Must come after the transmitter is chosen and before the default step, which is worked out
  // from the dwell: with a dwell of 3.2 s set in the station file the step is 0.3 s, not the 0.1 s
  // that 0.8 s would give.
  if (defaults.station)
    r.transmitter = passes::withStepsSettings(r.transmitter, defaults.station->beamSteps);
  // --track without a step (0 here) takes the default of the transmitter.
  if (r.trackStep && *r.trackStep == 0) r.trackStep = defaultTrackStep(r.transmitter);
  // `--sat MOON` alone needs no element sets; with `--sat ISS` beside it, or with --moon instead,
  // this stays false.
  r.moonOnly = moonNamed && r.satellites.empty();
  if (const std::string error =
          finishListenerOptions(r, listener, defaults.terminalWidth, defaults.outputIsTerminal);
      !error.empty())
    return usageError(error);
  return command;
}

}  // namespace korvel::cli
