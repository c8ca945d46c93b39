/*
 * Builds the request of korvel identify in layers: what the terminal and processor suggest, then
 * the station file's values, then the options in the order given, with a later layer replacing an
 * earlier one. The recordings and the presence of a site are checked last, once the layers are
 * complete. identifyIgnoresStation must be called earlier, on the same arguments, because its
 * answer decides whether the station is among the defaults at all.
 */
#include "cli/identify_options.h"

#include <algorithm>
#include <cmath>

#include "cli/arguments.h"
#include "passes/inputs/site_text.h"
#include "passes/inputs/time_text.h"
#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::cli {

namespace {

constexpr OptionRule IDENTIFY_OPTIONS[] = {
    {"--site", true},  {"--transmitter", true}, {"--elements", true},      {"--start", true},
    {"--dial", true},  {"--mode", true},        {"--sample-rate", true},   {"--format", true},
    {"--plot", true},  {"--threads", true},     {"--min-elevation", true}, {"--no-station", false},
    {"--help", false}, {"-h", false},
};

std::string quoted(std::string_view text) { return "'" + passes::printable(text) + "'"; }

IdentifyCommand usageError(std::string error) {
  IdentifyCommand c;
  c.action = IdentifyCommand::Action::UsageError;
  c.error = std::move(error);
  return c;
}

}  // namespace

// Parsing by the real rules keeps a "--no-station" that is the value of another option from
// counting as the flag. A parse error is passed over here because parseIdentifyCommand meets it
// again and reports it.
bool identifyIgnoresStation(std::span<const std::string> args) {
  for (const ParsedOption& o : parseArguments(args, IDENTIFY_OPTIONS).options)
    if (o.name == "--no-station") return true;
  return false;
}

IdentifyCommand parseIdentifyCommand(std::span<const std::string> args,
                                     const PassesDefaults& defaults) {
  const ParsedArguments parsed = parseArguments(args, IDENTIFY_OPTIONS);
  if (!parsed.error.empty()) return usageError(parsed.error);
  IdentifyCommand command;
  identify::IdentifyRequest& r = command.request;
  r.format =
      defaults.outputIsTerminal ? identify::ReportFormat::Table : identify::ReportFormat::Csv;
  // The number of cores is 0 when the system cannot tell it, and a run needs at least one thread.
  r.threads = std::max(defaults.cores, 1U);
  bool haveSite = false, elementsGiven = false;
  std::vector<passes::Transmitter> own;
  if (const passes::StationSettings* s = defaults.station) {
    // Kept beyond this block, because --transmitter is looked up among the station's own
    // transmitters too.
    own = s->transmitters;
    if (s->observer) {
      r.observer = *s->observer;
      r.observerName = s->observerName;
      haveSite = true;
    }
    if (s->transmitter)
      if (const auto t = passes::findTransmitter(*s->transmitter, own)) r.transmitter = *t;
    r.elementFiles = s->elementFiles;
    if (s->minimumElevation) r.minimumElevation = *s->minimumElevation;
    // The station's mode is stored apart from the recording's mode, which --mode sets, so neither
    // overwrites the other.
    if (s->mode)
      r.recording.stationSideband = *s->mode == passes::Sideband::Lsb ? identify::ReceiverMode::Lsb
                                                                      : identify::ReceiverMode::Usb;
  }
  // A pass of its own, so that help is shown even when another option has a bad value, as in
  // "--dial x --help".
  for (const ParsedOption& o : parsed.options)
    if (o.name == "--help" || o.name == "-h") {
      command.action = IdentifyCommand::Action::Help;
      return command;
    }
  const auto positive = [](const std::string& v) -> std::optional<double> {
    const std::optional<double> x = passes::decimalNumber(v);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers; infinity needs the separate test.
    if (!x || !(*x > 0) || !std::isfinite(*x)) return std::nullopt;
    return x;
  };
  for (const ParsedOption& o : parsed.options) {
    const std::string& v = o.value;
    if (o.name == "--site") {
      const passes::ParsedSite site = passes::parseSite(v);
      if (!site.site) return usageError("--site " + quoted(v) + ": " + site.problem);
      r.observer = *site.site;
      // The name belongs to the station's observer and would be wrong for a site given by hand.
      r.observerName.clear();
      haveSite = true;
    } else if (o.name == "--transmitter") {
      const std::optional<passes::Transmitter> t = passes::findTransmitter(v, own);
      if (!t)
        return usageError(
            "--transmitter " + quoted(v) +
            " is not a known transmitter: korvel passes --list-transmitters lists them");
      r.transmitter = *t;
    } else if (o.name == "--elements") {
      if (v.empty()) return usageError("--elements needs a file name");
      // The first --elements drops the station's files and later ones add to the list: with a.txt
      // in the station, "--elements b.txt --elements c.txt" reads b.txt and c.txt.
      if (!elementsGiven) r.elementFiles.clear();
      elementsGiven = true;
      r.elementFiles.push_back(v);
    } else if (o.name == "--start") {
      const std::optional<double> t = passes::parseMoment(v, defaults.now);
      // A recording needs a definite start, so the word "now" is refused whatever parseMoment
      // makes of it.
      if (!t || v == "now")
        return usageError("--start " + quoted(v) +
                          " is not an ISO 8601 time such as 2026-09-26T20:15:00Z");
      r.recording.start = *t;
    } else if (o.name == "--dial") {
      const std::optional<double> hz = positive(v);
      if (!hz) return usageError("--dial " + quoted(v) + " is not a frequency in Hz above 0");
      r.recording.dialHz = *hz;
    } else if (o.name == "--sample-rate") {
      const std::optional<double> hz = positive(v);
      if (!hz) return usageError("--sample-rate " + quoted(v) + " is not a rate above 0");
      r.recording.sampleRate = *hz;
    } else if (o.name == "--mode") {
      // The names are matched exactly, so "USB" in capitals is refused.
      if (v == "usb")
        r.recording.mode = identify::ReceiverMode::Usb;
      else if (v == "lsb")
        r.recording.mode = identify::ReceiverMode::Lsb;
      else if (v == "iq")
        r.recording.mode = identify::ReceiverMode::Iq;
      else
        return usageError("--mode " + quoted(v) + " is not usb, lsb or iq");
    } else if (o.name == "--format") {
      if (v == "table")
        r.format = identify::ReportFormat::Table;
      else if (v == "csv")
        r.format = identify::ReportFormat::Csv;
      else if (v == "json")
        r.format = identify::ReportFormat::Json;
      else
        return usageError("--format " + quoted(v) + " is not table, csv or json");
    } else if (o.name == "--plot") {
      if (v.empty()) return usageError("--plot needs a file name");
      r.plotFile = v;
    } else if (o.name == "--threads") {
      const std::optional<double> n = passes::decimalNumber(v);
      // The range is tested before the cast, since converting a double that does not fit in an
      // unsigned is undefined. A value of 2.5 fails against its floor, 2.
      if (!n || *n < 1 || *n > 1024 || *n != std::floor(*n))
        return usageError("--threads " + quoted(v) + " is not a whole number from 1 to 1024");
      r.threads = static_cast<unsigned>(*n);
    } else if (o.name == "--min-elevation") {
      const std::optional<double> e = passes::decimalNumber(v);
      // Both ends are allowed, and a negative angle lies below the horizon.
      if (!e || *e < -90 || *e > 90)
        return usageError("--min-elevation " + quoted(v) +
                          " is not a number of degrees from -90 to 90");
      r.minimumElevation = *e;
    }
  }
  if (parsed.operands.empty()) return usageError("no recording given");
  r.recordings = parsed.operands;
  // The station's observer or a --site option satisfies this, so the test has to wait until both
  // have been looked at.
  if (!haveSite) return usageError("--site is required (or an observer in the station file)");
  return command;
}

}  // namespace korvel::cli
