// The options of `korvel identify`: the request each gives, what the
// station file decides, and the usage error of each wrong value.
#include "cli/identify_options.h"

#include <gtest/gtest.h>

namespace korvel::cli {
namespace {

using identify::ReceiverMode;
using identify::ReportFormat;

// The values stand in order for the clock in Unix seconds, whether the output is a terminal, and
// the core count. Fixing them keeps the expected values the same on every machine: the false leads
// to Csv below, the 15 to 15 threads.
const PassesDefaults DEFAULTS{1700000000.0, false, 15};

// Takes the list by value so that a test can write its arguments in braces. They start right after
// the subcommand, without a program name.
IdentifyCommand parse(std::vector<std::string> args, const PassesDefaults& d = DEFAULTS) {
  return parseIdentifyCommand(args, d);
}

TEST(IdentifyOptions, DefaultsAndEveryOption) {
  const IdentifyCommand plain = parse({"a.wav", "--site", "50.8N,4.4E"});
  // An ASSERT, since the request is worth checking only after a Run; on failure the parser's own
  // message is printed.
  ASSERT_EQ(plain.action, IdentifyCommand::Action::Run) << plain.error;
  EXPECT_EQ(plain.request.recordings, std::vector<std::string>{"a.wav"});
  EXPECT_EQ(plain.request.transmitter.name, "graves");
  EXPECT_EQ(plain.request.format, ReportFormat::Csv);
  EXPECT_EQ(plain.request.threads, 15U);
  // Options that were not given stay unset here instead of being filled with a default.
  EXPECT_FALSE(plain.request.recording.start || plain.request.recording.dialHz ||
               plain.request.recording.mode || plain.request.recording.sampleRate);
  // The braces build other defaults in place: with true for the terminal, the format changes from
  // Csv to Table.
  EXPECT_EQ(parse({"a.wav", "--site", "0,0"}, {0, true, 4}).request.format, ReportFormat::Table);

  const IdentifyCommand c =
      parse({"a.cu8",           "b.cu8",     "--site",     "47,5,300",
             "--transmitter",   "fence",     "--elements", "x.tle",
             "--elements",      "y.tle",     "--start",    "2026-09-26T20:15:00Z",
             "--dial",          "143049000", "--mode",     "iq",
             "--sample-rate",   "2400000",   "--format",   "json",
             "--plot",          "p.png",     "--threads",  "3",
             "--min-elevation", "5"});
  ASSERT_EQ(c.action, IdentifyCommand::Action::Run) << c.error;
  const identify::IdentifyRequest& r = c.request;
  EXPECT_EQ(r.recordings, (std::vector<std::string>{"a.cu8", "b.cu8"}));
  EXPECT_DOUBLE_EQ(r.observer.height, 300);
  EXPECT_EQ(r.transmitter.name, "fence");
  // A repeated --elements adds to the list in command-line order; the last one does not win.
  EXPECT_EQ(r.elementFiles, (std::vector<std::string>{"x.tle", "y.tle"}));
  // The time is read as UTC and kept in Unix seconds: 2026-09-26 00:00 is 1790380800, and 20:15
  // adds 72900.
  EXPECT_EQ(r.recording.start, 1790453700);
  EXPECT_EQ(r.recording.dialHz, 143049000);
  EXPECT_EQ(r.recording.mode, ReceiverMode::Iq);
  EXPECT_EQ(r.recording.sampleRate, 2400000);
  EXPECT_EQ(r.format, ReportFormat::Json);
  EXPECT_EQ(r.plotFile, "p.png");
  EXPECT_EQ(r.threads, 3U);
  EXPECT_DOUBLE_EQ(r.minimumElevation, 5);
  EXPECT_EQ(parse({"a.wav", "--site", "0,0", "--mode", "lsb"}).request.recording.mode,
            ReceiverMode::Lsb);
}

TEST(IdentifyOptions, TheStationFileGivesTheDefaults) {
  // With an observer in the station, the command line below can leave out --site, which is
  // otherwise a usage error.
  passes::StationSettings station;
  station.observer = passes::GeodeticSite{50.8, 4.4, 30};
  station.observerName = "Brussels";
  station.elementFiles = {"station.tle"};
  station.minimumElevation = 10;
  station.mode = passes::Sideband::Lsb;
  PassesDefaults d = DEFAULTS;
  // The defaults hold only a pointer, so the station has to outlive each parse that uses them.
  d.station = &station;
  const IdentifyCommand c = parse({"a.wav"}, d);
  ASSERT_EQ(c.action, IdentifyCommand::Action::Run) << c.error;
  EXPECT_EQ(c.request.observerName, "Brussels");
  EXPECT_EQ(c.request.elementFiles, std::vector<std::string>{"station.tle"});
  EXPECT_DOUBLE_EQ(c.request.minimumElevation, 10);
  // The station's sideband is the default of audio recordings only.
  EXPECT_EQ(c.request.recording.stationSideband, ReceiverMode::Lsb);
  // The mode is reserved for an explicit --mode, so a sideband from the station cannot be mistaken
  // for one the user chose.
  EXPECT_FALSE(c.request.recording.mode);
  // The command line takes the place of the station's files and site.
  const IdentifyCommand own = parse({"a.wav", "--elements", "mine.tle", "--site", "1,2"}, d);
  // One entry, not two: the given files replace the station's list instead of extending it.
  EXPECT_EQ(own.request.elementFiles, std::vector<std::string>{"mine.tle"});
  // The name goes with the station's site, so "Brussels" must not label the position 1,2.
  EXPECT_TRUE(own.request.observerName.empty());
  // This check needs the raw arguments alone, so it can be asked before any station is put into
  // the defaults.
  EXPECT_TRUE(identifyIgnoresStation(std::vector<std::string>{"a.wav", "--no-station"}));
  EXPECT_FALSE(identifyIgnoresStation(std::vector<std::string>{"a.wav"}));
}

TEST(IdentifyOptions, UsageErrors) {
  // Past the first two rows, which each lack something required, a recording and a site are given,
  // so that a missing one cannot hide the error meant.
  const struct {
    std::vector<std::string> args;
    const char* words;
  } cases[] = {
      {{"--site", "0,0"}, "no recording given"},
      {{"a.wav"}, "--site is required"},
      {{"a.wav", "--site", "0,0", "--mode", "cw"}, "is not usb, lsb or iq"},
      {{"a.wav", "--site", "0,0", "--dial", "0"}, "--dial '0' is not a frequency"},
      {{"a.wav", "--site", "0,0", "--sample-rate", "fast"}, "--sample-rate 'fast'"},
      {{"a.wav", "--site", "0,0", "--start", "now"}, "--start 'now' is not an ISO 8601 time"},
      {{"a.wav", "--site", "0,0", "--format", "xml"}, "is not table, csv or json"},
      {{"a.wav", "--site", "0,0", "--transmitter", "nowhere"}, "not a known transmitter"},
      {{"a.wav", "--site", "0,0", "--threads", "0"}, "--threads '0'"},
      {{"a.wav", "--site", "0,0", "--plot", ""}, "--plot needs a file name"},
      {{"a.wav", "--site", "0,0", "--days", "2"}, "--days"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    const IdentifyCommand got = parse(c.args);
    EXPECT_EQ(got.action, IdentifyCommand::Action::UsageError);
    // The words may stand anywhere in the message, so a row need not spell out its beginning.
    EXPECT_NE(got.error.find(c.words), std::string::npos) << got.error;
  }
  // Help needs neither a recording nor a site.
  EXPECT_EQ(parse({"--help"}).action, IdentifyCommand::Action::Help);
}

}  // namespace
}  // namespace korvel::cli
