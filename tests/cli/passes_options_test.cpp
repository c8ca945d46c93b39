// The options of `korvel passes`: the request each gives, the defaults the
// environment decides, and the usage error of each wrong value.
#include "cli/passes_options.h"

#include <gtest/gtest.h>

namespace korvel::cli {
namespace {

using passes::ModelKind;
using passes::OutputFormat;

// No station is set, which is why a command line without --site is refused further down. Tests
// that need a terminal or a station copy this value and change the copy.
const PassesDefaults DEFAULTS{1700000000.0, false, 15};

// The second argument lets a test replace the environment: the clock, the terminal, the core count
// or the station.
PassesCommand parse(std::vector<std::string> args, const PassesDefaults& d = DEFAULTS) {
  return parsePassesCommand(args, d);
}

TEST(PassesOptions, DefaultsOfARun) {
  const PassesCommand c = parse({"--site", "39N,76.5W"});
  ASSERT_EQ(c.action, PassesCommand::Action::Run) << c.error;
  const passes::PassesRequest& r = c.request;
  EXPECT_DOUBLE_EQ(r.observer.latitude, 39);
  // West is negative: 76.5W becomes -76.5, while 39N stays positive.
  EXPECT_DOUBLE_EQ(r.observer.longitude, -76.5);
  EXPECT_TRUE(r.elementFiles.empty());
  EXPECT_TRUE(r.satellites.empty());
  // Without --from the run starts at the clock passed in, not at one read during parsing, so the
  // comparison can be exact.
  EXPECT_DOUBLE_EQ(r.start, DEFAULTS.now);
  EXPECT_DOUBLE_EQ(r.days, 2);
  EXPECT_EQ(r.format, OutputFormat::Csv);
  // No model is filled in here; the field has a value only after --model.
  EXPECT_FALSE(r.model.has_value());
  EXPECT_EQ(r.threads, 15U);
  EXPECT_DOUBLE_EQ(r.minimumElevation, 0);
  // A table when the output is a terminal.
  EXPECT_EQ(parse({"--site", "0,0"}, {0, true, 4}).request.format, OutputFormat::Table);
  // No core count known: one thread.
  EXPECT_EQ(parse({"--site", "0,0"}, {0, false, 0}).request.threads, 1U);
}

TEST(PassesOptions, EveryOption) {
  // Both spellings are mixed on purpose, "--site=..." in one argument and "--days 0.5" in two. The
  // site and the elevation begin with a minus sign, and neither may be taken for an option.
  const PassesCommand c = parse({"--site=-33.9,18.4,120",
                                 "--elements",
                                 "a.txt",
                                 "--elements=b.txt",
                                 "--sat",
                                 "25544",
                                 "--sat",
                                 "ISS (ZARYA)",
                                 "--from",
                                 "2008-09-20T12:00:00Z",
                                 "--days",
                                 "0.5",
                                 "--format",
                                 "json",
                                 "--model",
                                 "korvel",
                                 "--threads",
                                 "3",
                                 "--min-elevation",
                                 "-2.5"});
  ASSERT_EQ(c.action, PassesCommand::Action::Run) << c.error;
  const passes::PassesRequest& r = c.request;
  // The optional third part of a site is its height: "-33.9,18.4,120" gives 120.
  EXPECT_DOUBLE_EQ(r.observer.height, 120);
  EXPECT_EQ(r.elementFiles, (std::vector<std::string>{"a.txt", "b.txt"}));
  // Catalogue numbers and names share one list and stay text; the name with a space is a single
  // argument.
  EXPECT_EQ(r.satellites, (std::vector<std::string>{"25544", "ISS (ZARYA)"}));
  // Noon UTC on 2008-09-20 in Unix seconds: 1221868800 for the day plus 43200.
  EXPECT_DOUBLE_EQ(r.start, 1221912000.0);
  EXPECT_DOUBLE_EQ(r.days, 0.5);
  EXPECT_EQ(r.format, OutputFormat::Json);
  EXPECT_EQ(r.model, ModelKind::Korvel);
  EXPECT_EQ(r.threads, 3U);
  EXPECT_DOUBLE_EQ(r.minimumElevation, -2.5);
  // An explicit format wins over the default, which would be Csv because these defaults have no
  // terminal.
  EXPECT_EQ(parse({"--site", "0,0", "--format", "table"}).request.format, OutputFormat::Table);
  EXPECT_EQ(parse({"--site", "0,0", "--model", "sgp4"}).request.model, ModelKind::Sgp4);
  // The upper limit itself is allowed; 366.5 is refused in the table of errors below.
  EXPECT_DOUBLE_EQ(parse({"--site", "0,0", "--days", "366"}).request.days, 366);
}

TEST(PassesOptions, HelpWinsOverEverythingElse) {
  EXPECT_EQ(parse({"--help"}).action, PassesCommand::Action::Help);
  // The command line has a bad --days and no --site, yet help is still the answer, even though -h
  // comes last.
  EXPECT_EQ(parse({"--days", "0", "-h"}).action, PassesCommand::Action::Help);
}

TEST(PassesOptions, UsageErrorsNameTheOptionAndTheValue) {
  // Each error is the beginning of the expected message. One row for an option gives the full
  // wording, and further rows for it can stop after "is not".
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{}, "--site is required"},
      {{"--site", "91,0"}, "--site '91,0': the latitude lies outside -90 to 90 degrees"},
      {{"--site", "0,0", "--days", "0"},
       "--days '0' is not a number of days above 0 and up to 366"},
      {{"--site", "0,0", "--days", "366.5"}, "--days '366.5' is not"},
      {{"--site", "0,0", "--days", "two"}, "--days 'two' is not"},
      {{"--site", "0,0", "--days", "nan"}, "--days 'nan' is not"},
      {{"--site", "0,0", "--from", "tomorrow"},
       "--from 'tomorrow' is not 'now' or an ISO 8601 time"},
      {{"--site", "0,0", "--format", "xml"}, "--format 'xml' is not table, csv or json"},
      {{"--site", "0,0", "--model", "SGP4"}, "--model 'SGP4' is not sgp4 or korvel"},
      {{"--site", "0,0", "--threads", "0"}, "--threads '0' is not a whole number from 1 to 1024"},
      {{"--site", "0,0", "--threads", "2.5"}, "--threads '2.5' is not"},
      {{"--site", "0,0", "--threads", "5000"}, "--threads '5000' is not"},
      {{"--site", "0,0", "--min-elevation", "91"},
       "--min-elevation '91' is not a number of degrees"},
      {{"--site", "0,0", "--elements", ""}, "--elements needs a file name"},
      {{"--site", "0,0", "--sat="}, "--sat needs a catalogue number or a name"},
      {{"--site", "0,0", "extra"}, "unexpected argument 'extra'"},
      {{"--site", "0,0", "--sats", "1"}, "unknown option '--sats'"},
      {{"--site"}, "option '--site' needs a value"},
  };
  for (const auto& c : cases) {
    const PassesCommand p = parse(c.args);
    EXPECT_EQ(p.action, PassesCommand::Action::UsageError) << c.error;
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a message that begins with the expected text and npos for any other.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0U) << p.error;
  }
}

}  // namespace
}  // namespace korvel::cli

namespace korvel::cli {
namespace {

// The listener's options: the clock, the picture's direction, the table's
// width on a terminal, the picture's name, and a locator for the site.
TEST(PassesOptions, ListenersOptions) {
  // A copy of the defaults with an 80-column terminal; the refusals at the end of this test use it
  // again.
  PassesDefaults terminal = DEFAULTS;
  terminal.outputIsTerminal = true;
  terminal.terminalWidth = 80;
  const passes::PassesRequest fitted = parse({"--site", "JN18du,120"}, terminal).request;
  // The width is passed on here because the format defaults to a table on a terminal and --wide is
  // absent.
  EXPECT_EQ(fitted.tableWidth, 80U);
  // The site may be a locator with a height after the comma. "JN18du,120" is split: the locator is
  // kept as typed, and 120 becomes the observer's height.
  EXPECT_EQ(fitted.observerLocator, "JN18du");
  EXPECT_DOUBLE_EQ(fitted.observer.height, 120);
  EXPECT_FALSE(fitted.utc);
  EXPECT_FALSE(fitted.timeDown);
  // --wide, a format other than the table, or a pipe: the whole table.
  EXPECT_EQ(parse({"--site", "0,0", "--wide"}, terminal).request.tableWidth, 0U);
  // The terminal is still 80 columns wide, but a width is of use to a table only.
  EXPECT_EQ(parse({"--site", "0,0", "--format", "csv"}, terminal).request.tableWidth, 0U);
  // Here a table is asked for, but the output is not a terminal, so there is no width to fit.
  EXPECT_EQ(parse({"--site", "0,0", "--format", "table"}).request.tableWidth, 0U);
  const passes::PassesRequest r =
      parse({"--site", "0,0", "--utc", "--time-down", "--plot", "a/b.PNG"}).request;
  EXPECT_TRUE(r.utc);
  EXPECT_TRUE(r.timeDown);
  // The check of the ending ignores case, and the path is kept as written.
  EXPECT_EQ(r.plotFile, "a/b.PNG");
  // A lone "-" means standard output and is exempt from the .png ending. It is accepted because
  // these defaults have no terminal; the same argument is refused below when there is one.
  EXPECT_EQ(parse({"--site", "0,0", "--plot", "-"}).request.plotFile, "-");
  // The station's clock and direction, until the command line says otherwise.
  passes::StationSettings station;
  // The observer must be set, since the parse below passes no arguments and would otherwise fail
  // for want of a site.
  station.observer = passes::GeodeticSite{1, 2, 3};
  station.observerLocator = "JJ00aa";
  station.utc = true;
  station.timeDown = true;
  PassesDefaults withStation = DEFAULTS;
  // Only the address is stored, so the station must stay alive through the parses below.
  withStation.station = &station;
  const passes::PassesRequest s = parse({}, withStation).request;
  EXPECT_TRUE(s.utc);
  EXPECT_TRUE(s.timeDown);
  EXPECT_EQ(s.observerLocator, "JJ00aa");
  // A site on the command line drops the station's locator too, as "JJ00aa" would describe a
  // different place from the one given.
  EXPECT_EQ(parse({"--site", "0,0"}, withStation).request.observerLocator, "");

  const struct {
    std::vector<std::string> args;
    bool terminal;
    const char* error;
  } refused[] = {
      {{"--plot", "p.jpg"}, false, "--plot 'p.jpg' does not end in .png"},
      {{"--plot", "png"}, false, "--plot 'png' does not end in .png"},
      {{"--plot", "-"},
       true,
       "--plot - writes the picture to standard output, which is a terminal"},
      {{"--utc=yes"}, false, ""},
  };
  for (const auto& c : refused) {
    // Each row starts from a valid site, so only the arguments added after it can cause the
    // refusal.
    std::vector<std::string> args = {"--site", "0,0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The flag picks the environment, because "--plot -" is wrong only when the output is a
    // terminal.
    const PassesCommand command = parse(args, c.terminal ? terminal : DEFAULTS);
    EXPECT_EQ(command.action, PassesCommand::Action::UsageError) << c.args[0];
    EXPECT_EQ(command.error.rfind(c.error, 0), 0U) << command.error;
  }
}

}  // namespace
}  // namespace korvel::cli
