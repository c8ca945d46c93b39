// Whole runs of the crossing search: the ISS fixture under a fixed clock,
// the default observer, the report on the screen and in KORVEL.OUT.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fence/search.h"
#include "fence/signal.h"
#include "support/session.h"
#include "textio/parse_number.h"
#include "textio/string_helpers.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

const char* const MENU = "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]? ";
const char* const HEADER_RECORD =
    "\"OBJECT\",\"DAY/TIME\",\"FENCE AZ\",\"FENCE EL\",\"FENCE Range\",\"Your AZ\",\"Your EL\","
    "\"Your RANGE\",\"SIGNAL(dB)\"\r\n";

std::string renamed(const std::string& name) {
  std::string record = ISS_RECORD;
  record.replace(record.find("ISS  "), 5, name);
  return record;
}

// The five dialog answers of the default observer, then the menu answer.
void startWith(Session& s, const std::string& menuAnswer) {
  s.answer("", "", "", "", "", menuAnswer);
}

// One screen row of the report, cut into its fields by column.
struct ScreenRow {
  std::string name, dayTime, fenceAz, fenceEl, fenceRange, yourAz, yourEl, yourRange, signal;
};

bool digitsAt(const std::string& line, std::size_t from, std::size_t n) {
  for (std::size_t i = from; i < from + n; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

// A report row: each field at its column (1-5, 11-18, 22-24, 27-30, 33-36,
// 40-42, 45-48, 51-54, from 62) and blanks between them.
bool cutReportRow(const std::string& line, ScreenRow& r) {
  if (line.size() < 63) return false;
  const struct {
    std::size_t from, to;  // 1-based columns of the blanks
  } gaps[] = {{6, 10}, {19, 21}, {25, 26}, {31, 32}, {37, 39}, {43, 44}, {49, 50}, {55, 61}};
  for (const auto& g : gaps)
    if (line.substr(g.from - 1, g.to - g.from + 1).find_first_not_of(' ') != std::string::npos)
      return false;
  const std::string dayTime = line.substr(10, 8);
  if (!digitsAt(dayTime, 0, 2) || dayTime[2] != ' ' || !digitsAt(dayTime, 3, 2) ||
      dayTime[5] != ':' || !digitsAt(dayTime, 6, 2) || !digitsAt(line, 21, 3) ||
      !digitsAt(line, 39, 3))
    return false;
  const std::string signal = line.substr(61);
  if ((signal[0] != '-' && signal[0] != ' ') ||
      signal.find_first_not_of("0123456789.", 1) != std::string::npos)
    return false;
  r = {line.substr(0, 5),  dayTime,           line.substr(21, 3),
       line.substr(26, 4), line.substr(32, 4), line.substr(39, 3),
       line.substr(44, 4), line.substr(50, 4), signal};
  return true;
}

std::vector<ScreenRow> reportRows(const std::string& transcript) {
  std::vector<ScreenRow> rows;
  std::size_t start = 0;
  while (start < transcript.size()) {
    const std::size_t end = transcript.find('\n', start);
    // The row's last item ends with a blank that the transcript drops.
    ScreenRow r;
    if (cutReportRow(transcript.substr(start, end - start), r)) rows.push_back(r);
    start = end + 1;
  }
  return rows;
}

std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "record without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> splitRecord(const std::string& line) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    items.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

Single numberIn(const std::string& text) { return static_cast<Single>(parseNumber(text)); }

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* const SORRY =
    "Sorry, Your location and ISS   have no mutual visibility to the fan beam.";
// The fixture's crossings go on until, some 128 days out, the fine step falls
// below the resolution of the time offset.
const char* const TOO_OLD =
    "Sorry, ISS   elements are too old to go on: load a FRESH NASA TLE file.";

TEST(SearchRuns, FirstTimeComputedIsOneStepAfterThePresent) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  SatelliteEngine& engine = s.program.engine;
  const ObserverSite observer{39, 76.5f, -5};
  const EngineSite observerSite{observer.latitude, observer.longitude, observer.utcOffset};
  callEngine(s.pc, engine, EngineOperation::Compute, 1, 0, s.program.objectName, observerSite);
  SearchRun run;
  run.secondarySite = &JORDAN_ALA;
  run.observer = &observer;

  struct Case {
    long pollsBeforeQ;
    Single step;
  } const cases[] = {{0, ONE_MINUTE}, {1, ONE_MINUTE}, {1, NEAR_STEP}, {3, FINE_STEP}};
  for (const Case& c : cases) {
    Single satellite = 1, timeOffset = 0, step = c.step;
    std::string name;
    s.device.polledKeys = {"q"};
    s.device.pollsBeforeKey = c.pollsBeforeQ;
    const long before = engine.computations;
    EXPECT_EQ(searchCrossings(s.pc, engine, run, satellite, timeOffset, step, name),
              SearchEnd::QuitKey);
    // The far-off ISS takes minute steps after the first one; the time
    // offset of the stopping iteration has already been advanced.
    Single expected = c.step;
    for (long i = 0; i < c.pollsBeforeQ; ++i) expected = expected + ONE_MINUTE;
    EXPECT_EQ(timeOffset, expected) << c.pollsBeforeQ;
    EXPECT_EQ(engine.computations - before, c.pollsBeforeQ);
    // The engine computed from the fence transmitter (before the first
    // step's computation it last computed from the observer).
    const EngineSite& last = engine.lastSite;
    EXPECT_EQ(last.latitude, c.pollsBeforeQ > 0 ? FENCE_TRANSMITTER.latitude : observer.latitude);
    EXPECT_EQ(last.longitude, c.pollsBeforeQ > 0 ? FENCE_TRANSMITTER.longitude : observer.longitude);
    EXPECT_EQ(last.utcOffset, observer.utcOffset);
    engine.lastSite = observerSite;
  }
}

TEST(SearchRuns, FileRunRowsMatchTheirRecordsAndEndWhenTheTimeOffsetStops) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "f");
  s.answer("", "");  // satellite 1, then Enter at the closing notice
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();

  // The run ended where the time offset could go no further, back at the
  // menu; the object was seen to the end, so no "Sorry ... no visibility".
  EXPECT_EQ(count(t, TOO_OLD), 1u) << t;
  EXPECT_EQ(count(t, SORRY), 0u);
  EXPECT_NE(t.find(std::string(TOO_OLD) + "\nHit ENTER to continue?\n"), std::string::npos);
  EXPECT_EQ(s.row(24), "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?");

  const std::vector<ScreenRow> rows = reportRows(t);
  const std::vector<std::string> lines = fileLines(s.readFile("KORVEL.OUT"));
  ASSERT_FALSE(rows.empty()) << t;
  ASSERT_EQ(lines.size(), rows.size() + 1);
  EXPECT_EQ(lines[0] + "\r\n", HEADER_RECORD);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScreenRow& r = rows[i];
    const std::vector<std::string> item = splitRecord(lines[i + 1]);
    ASSERT_EQ(item.size(), 9u) << lines[i + 1];
    EXPECT_EQ(item[0], "\"" + r.name + "\"");
    EXPECT_EQ(r.name, "ISS  ");
    EXPECT_EQ(item[1], "\"" + r.dayTime + "\"");
    // The screen shows the file's full values cut down.
    const Single fenceAz = numberIn(item[2]), fenceEl = numberIn(item[3]),
                 fenceRange = numberIn(item[4]), yourAz = numberIn(item[5]),
                 yourEl = numberIn(item[6]), yourRange = numberIn(item[7]);
    EXPECT_EQ(numberIn(r.fenceAz), std::floor(fenceAz));
    EXPECT_TRUE((fenceAz > 91 && fenceAz < 92) || (fenceAz > 271 && fenceAz < 272)) << fenceAz;
    EXPECT_GT(fenceEl, -8);
    EXPECT_NEAR(numberIn(r.fenceEl), std::floor(fenceEl * 10) / 10, 1e-4);
    EXPECT_EQ(numberIn(r.fenceRange), std::fmod(std::floor(fenceRange), 10000));
    EXPECT_EQ(numberIn(r.yourAz), std::floor(yourAz));
    EXPECT_GT(yourEl, 0);
    EXPECT_NEAR(numberIn(r.yourEl), std::floor(yourEl * 10) / 10, 1e-4);
    EXPECT_EQ(numberIn(r.yourRange), std::fmod(std::floor(yourRange), 10000));
    // The same signal in both places: the estimate via the fence transmitter.
    EXPECT_EQ(trimLeft(r.signal), item[8]);
    EXPECT_NEAR(numberIn(item[8]), signalDb(fenceRange, yourRange), 0.1001);
  }
}

TEST(SearchRuns, StepLimitAndStoppedTimeEndWithoutAnotherEngineCall) {
  // The same run twice: once to its end, once stopped by "q" at the poll of
  // the iteration that met the end. Both make the same engine computations,
  // so the end came before the engine call. The observer on the far side of
  // the Earth from the fence never sees a crossing and meets the step limit;
  // the default observer sees the ISS until the time offset stops.
  struct Case {
    const char* latitude;
    const char* longitude;
    const char* notice;
  } const cases[] = {{"-33.54", "-81.24", SORRY}, {"", "", TOO_OLD}};
  for (const Case& c : cases) {
    long polls = 0, computations = 0;
    {
      Session s;
      s.writeFile("KORVEL.ORB", ISS_RECORD);
      s.answer(c.latitude, c.longitude, "", "", "", "s", "", "");
      EXPECT_EQ(s.run(), "end of input");
      EXPECT_EQ(count(s.transcript(), c.notice), 1u) << c.notice;
      EXPECT_EQ(count(s.transcript(), "Sorry"), 1u) << c.notice;
      polls = s.device.polls;
      computations = s.program.engine.computations;
    }
    Session s;
    s.writeFile("KORVEL.ORB", ISS_RECORD);
    s.answer(c.latitude, c.longitude, "", "", "", "s", "");
    s.device.polledKeys = {"q"};
    s.device.pollsBeforeKey = polls - 1;
    EXPECT_EQ(s.run(), "end of input");
    EXPECT_EQ(count(s.transcript(), "Sorry"), 0u) << c.notice;
    EXPECT_EQ(s.device.polls, polls) << c.notice;
    EXPECT_EQ(s.program.engine.computations, computations) << c.notice;
  }
}

TEST(SearchRuns, SecondFileRunReplacesTheReport) {
  // A first File run to its end writes rows; count its key polls so
  // that a "Q" can stop the second run at its first poll.
  long firstRunPolls = 0;
  Single firstRunStep = 0;
  {
    Session probe;
    probe.writeFile("KORVEL.ORB", ISS_RECORD);
    startWith(probe, "f");
    probe.answer("", "");
    EXPECT_EQ(probe.run(), "end of input");
    ASSERT_GT(fileLines(probe.readFile("KORVEL.OUT")).size(), 1u);
    firstRunPolls = probe.device.polls;
    firstRunStep = probe.program.searchStep;
  }
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "f");
  s.answer("", "", "F", "");
  s.device.polledKeys = {"Q"};
  s.device.pollsBeforeKey = firstRunPolls;
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  EXPECT_EQ(count(t, TOO_OLD), 1u);
  EXPECT_EQ(count(t, "KORVEL.EXE by Tev Strimbek, QZ0VLT"), 2u);
  // Only the header record of the second run is left.
  EXPECT_EQ(s.readFile("KORVEL.OUT"), HEADER_RECORD);
  // The first run ended near the fence with a short step; the second run
  // started with that step (its "Q" came before any engine call could
  // change it), and each run's end set the time offset back to 0.
  EXPECT_NE(firstRunStep, ONE_MINUTE);
  EXPECT_EQ(s.program.searchStep, firstRunStep);
  EXPECT_EQ(s.program.timeOffset, 0);
}

TEST(SearchRuns, BreakDuringAFileRunKeepsTheRecordsWritten) {
  // A run to the step limit gives its records and its key polls; Ctrl-C at
  // the poll of that run's last iteration then ends the program there.
  long polls = 0;
  std::string written;
  {
    Session probe;
    probe.writeFile("KORVEL.ORB", ISS_RECORD);
    startWith(probe, "f");
    probe.answer("", "");
    EXPECT_EQ(probe.run(), "end of input");
    written = probe.readFile("KORVEL.OUT");
    polls = probe.device.polls;
  }
  ASSERT_GT(fileLines(written).size(), 1u);
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "f");
  s.answer("");
  s.device.polledKeys = {keys::CTRL_C};
  s.device.pollsBeforeKey = polls - 1;
  EXPECT_EQ(s.run().substr(0, 26), "*Break* in module KORVEL  ");
  EXPECT_EQ(count(s.transcript(), "Sorry"), 0u);
  EXPECT_EQ(s.readFile("KORVEL.OUT"), written);
}

TEST(SearchRuns, HitsTheObserverCannotSeeKeepCountingToTheLimit) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  SatelliteEngine& engine = s.program.engine;
  // The antipode of the fence transmitter never sees what crosses the fence.
  const ObserverSite observer{-33.54f, 98.76f - 180, -5};
  callEngine(s.pc, engine, EngineOperation::Compute, 1, 0, s.program.objectName,
             EngineSite{observer.latitude, observer.longitude, observer.utcOffset});
  SearchRun run;
  run.secondarySite = &JORDAN_ALA;
  run.observer = &observer;
  Single satellite = 1, timeOffset = 0, step = ONE_MINUTE;
  std::string name;
  // A "q" far past the limit stops a search whose count went back to 0.
  s.device.polledKeys = {"q"};
  s.device.pollsBeforeKey = 200000;
  s.device.answers.push_back("\r");
  const long before = engine.computations;
  EXPECT_EQ(searchCrossings(s.pc, engine, run, satellite, timeOffset, step, name),
            SearchEnd::StepLimit);
  // One fence computation per iteration but the last; the rest were the
  // observer's at beam hits, and none of them gave a row.
  EXPECT_GT(engine.computations - before, s.device.polls - 1);
  EXPECT_TRUE(reportRows(s.transcript()).empty());
  EXPECT_EQ(count(s.transcript(), SORRY), 1u);
}

TEST(SearchRuns, NextRunSearchesOneThenThreeAndEndsAtTheListsEnd) {
  Session s;
  // Three copies of the same elements under three names.
  s.writeFile("KORVEL.ORB", renamed("FIRST") + renamed("SECND") + renamed("THIRD"));
  startWith(s, "n");
  s.answer("");  // Enter at the closing prompt
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  const std::vector<ScreenRow> rows = reportRows(t);
  ASSERT_EQ(rows.size(), 2u) << t;
  EXPECT_EQ(rows[0].name, "FIRST");
  EXPECT_EQ(rows[1].name, "THIRD");
  // Each satellite is searched from the present moment: the same elements
  // give the same first crossing.
  EXPECT_EQ(rows[1].dayTime, rows[0].dayTime);
  EXPECT_EQ(rows[1].signal, rows[0].signal);
  // Only the prompt closes the run, no "Sorry" line.
  EXPECT_EQ(count(t, "Sorry"), 0u);
  EXPECT_EQ(count(t, "Hit ENTER to continue?"), 1u);
  EXPECT_EQ(s.row(24), "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?");
  EXPECT_EQ(s.program.timeOffset, 0);
}

TEST(SearchRuns, NextRunWithOneSatelliteEndsAfterItsFirstCrossing) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "n");
  s.answer("");
  EXPECT_EQ(s.run(), "end of input");
  EXPECT_EQ(reportRows(s.transcript()).size(), 1u);
  EXPECT_EQ(count(s.transcript(), "Sorry"), 0u);
}

TEST(SearchRuns, QuitKeyEndsTheRunAndOtherKeysAreDropped) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "s");
  s.answer("", "q");
  // "x" and "Z" are dropped; the search goes on until "q".
  s.device.polledKeys = {"x", "Z", "q"};
  s.device.pollsBeforeKey = 50;
  EXPECT_EQ(s.run(), "quit");
  EXPECT_EQ(s.device.polls, 53);
  // One fence computation per step (the ISS is far off at first), plus the
  // driver's three calls.
  EXPECT_EQ(s.program.engine.computations, 3 + 52);
  const std::string t = s.transcript();
  EXPECT_EQ(count(t, "Sorry"), 0u);
  // The menu after the run took its own answer, untouched by the keys.
  EXPECT_NE(t.rfind(std::string(MENU) + "q\n"), std::string::npos);
}

TEST(SearchRuns, SatelliteThatCannotBeComputedGivesItsNotice) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  startWith(s, "f");
  s.answer("0", "");  // slot 0 is always empty
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  EXPECT_NE(t.find("Satellite 0 cannot be computed: no valid element set.\n"
                   "Hit ENTER to continue?\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(count(t, "Sorry"), 0u);
  EXPECT_EQ(s.row(24), "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?");
  EXPECT_EQ(s.readFile("KORVEL.OUT"), HEADER_RECORD);
  for (const char* bad : {"nan", "NaN", "inf", "INF"}) EXPECT_EQ(t.find(bad), std::string::npos);
}

}  // namespace
}  // namespace korvel
