// Runs that end by themselves where the search can go no further: a time
// offset that a step no longer changes, an orbit that has reached the Earth,
// an orbit that can no longer be computed; in Next mode the run goes on
// with the next satellite.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fence/search.h"
#include "support/session.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

// Back at the menu after a run.
const char* const MENU = "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?";

// One record of the sample element file, by its satellite's name.
std::string sampleRecord(const std::string& name) {
  const std::string file = Session::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB");
  const std::size_t start = file.find("Satellite:       " + name);
  const std::size_t end = file.find("Satellite:", start + 1);
  EXPECT_NE(start, std::string::npos) << name;
  return file.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string withName(std::string record, const std::string& name) {
  record.replace(record.find("ISS  "), 5, name);
  return record;
}

// The ISS record with a decay rate that uses up its mean motion 786 days
// after its epoch: from then on it cannot be propagated.
std::string spentRecord(const std::string& name) {
  std::string record = withName(ISS_RECORD, name);
  record.replace(record.find("-.00002182"), 10, "-.01");
  return record;
}

// A geostationary object on the far side of the Earth from the fence: it
// never comes near the fence's horizon, so the search takes minute steps.
const std::string FAR_SIDE =
    "Satellite:       FAR  \r\nCatalog number:  99999\r\nEpoch time:      08001\r\n"
    "Element set:     1\r\nInclination:     0 \r\nRA of node:      0 \r\n"
    "Eccentricity:    0 \r\nArg of Perigee:  0 \r\nMean Anomaly:    180 \r\n"
    "Mean Motion:     1.0027 \r\nDecay Rate:      0 \r\nEpoch Rev:       0 \r\n"
    "Checksum:        0\r\n\r\n";

// Report rows of an object in a transcript.
std::vector<std::string> rowsOf(const std::string& transcript, const std::string& name) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < transcript.size()) {
    const std::size_t end = transcript.find('\n', start);
    const std::string line = transcript.substr(start, end - start);
    if (line.size() > 61 && line.starts_with(name + "     ") && line[10] != ' ')
      rows.push_back(line);
    start = end + 1;
  }
  return rows;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A "q" long after any of these runs should have ended, so that a search
// that never ends fails the test instead of hanging it.
void stopAnEndlessSearch(Session& s) {
  s.device.polledKeys = {"q"};
  s.device.pollsBeforeKey = 2'000'000;
}

// 2006 day 167.21788666, the epoch of the sample set C2405, as the default
// observer's clock (UTC-5) reads it.
const LocalTime C2405_EPOCH{2006, 6, 16, 0, 13, 45, 0};
// 786.05 days after the ISS epoch: the spent record has a few minutes left.
const LocalTime SPENT_ISS_LAST_MINUTES{2010, 11, 15, 8, 38, 0, 0};

TEST(RunEnds, EachEndHasItsOwnNoticeThenTheMenu) {
  struct Case {
    const char* what;
    std::string file;
    const char* satellite;
    LocalTime clock;
    const char* notice;
  } const cases[] = {
      // The sample file as it comes; C2405 is its satellite 21. Its orbit
      // shrinks until, a day and a half on, the perigee is in the ground.
      {"the sample set C2405 at its epoch", Session::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB"),
       "21", C2405_EPOCH, "Sorry, C2405 has decayed: its orbit has reached the Earth."},
      {"C2405 long after", sampleRecord("C2405"), "", LocalTime{2008, 9, 20, 12, 0, 0, 0},
       "Sorry, C2405 has decayed: its orbit has reached the Earth."},
      {"a set whose mean motion runs out", spentRecord("SPENT"), "", SPENT_ISS_LAST_MINUTES,
       "Sorry, SPENT elements can no longer be computed: load a FRESH NASA TLE file."},
  };
  for (const Case& c : cases) {
    Session s;
    s.pc.clock.fixed = c.clock;
    s.writeFile("KORVEL.ORB", c.file);
    s.answer("", "", "", "", "", "s", c.satellite, "");
    stopAnEndlessSearch(s);
    EXPECT_EQ(s.run(), "end of input") << c.what;
    const std::string t = s.transcript();
    EXPECT_EQ(count(t, c.notice), 1u) << c.what << "\n" << t;
    EXPECT_NE(t.find(std::string(c.notice) + "\nHit ENTER to continue?\n"), std::string::npos)
        << c.what;
    EXPECT_EQ(count(t, "Sorry"), 1u) << c.what;
    EXPECT_EQ(s.row(24), MENU) << c.what;
    EXPECT_EQ(s.program.timeOffset, 0) << c.what;
  }
}

TEST(RunEnds, DecayedSetAtItsEpochGivesItsCrossingsFirst) {
  Session s;
  s.pc.clock.fixed = C2405_EPOCH;
  s.writeFile("KORVEL.ORB", sampleRecord("C2405"));
  s.answer("", "", "", "", "", "f", "", "");
  stopAnEndlessSearch(s);
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  // The crossings of its last day and a half, on the screen and in the
  // file; then the notice.
  const std::vector<std::string> rows = rowsOf(t, "C2405");
  ASSERT_FALSE(rows.empty()) << t;
  EXPECT_EQ(count(s.readFile("KORVEL.OUT"), "\r\n"), rows.size() + 1);
  EXPECT_GT(t.find("Sorry, C2405 has decayed"), t.rfind(rows.back()));
  // The search stopped within a few minutes of the moment the perigee went
  // below the Earth's radius: 1.5515 days after the epoch, some 2240 minute
  // steps, not the millions of the run to the resolution limit.
  EXPECT_LT(s.program.engine.computations, 40000);
}

TEST(RunEnds, NextModeGoesOnAfterAnObjectThatCanGoNoFurther) {
  Session s;
  s.pc.clock.fixed = SPENT_ISS_LAST_MINUTES;
  // Satellite 2 is never searched in Next mode.
  s.writeFile("KORVEL.ORB", sampleRecord("C2405") + withName(ISS_RECORD, "SKIP ") +
                                spentRecord("SPENT") + withName(ISS_RECORD, "LAST "));
  s.answer("", "", "", "", "", "n", "");
  stopAnEndlessSearch(s);
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  const std::string decayed = "Sorry, C2405 has decayed: its orbit has reached the Earth.\n";
  const std::string spent =
      "Sorry, SPENT elements can no longer be computed: load a FRESH NASA TLE file.\n";
  const std::size_t header = t.find("--------  --------  -----------------");
  ASSERT_NE(header, std::string::npos) << t;
  // One line for each object that could go no further, in the table, and
  // the last satellite's crossing; only the prompt closes the run.
  const std::size_t first = t.find(decayed, header);
  const std::size_t second = t.find(spent, header);
  ASSERT_NE(first, std::string::npos) << t;
  ASSERT_NE(second, std::string::npos) << t;
  EXPECT_LT(first, second);
  const std::vector<std::string> last = rowsOf(t, "LAST ");
  ASSERT_EQ(last.size(), 1u) << t;
  EXPECT_GT(t.find(last[0]), second);
  EXPECT_TRUE(rowsOf(t, "SKIP ").empty());
  EXPECT_EQ(count(t, "Sorry"), 2u);
  EXPECT_EQ(count(t, "Hit ENTER to continue?"), 1u);
  EXPECT_GT(t.find("Hit ENTER to continue?"), t.find(last[0]));
  EXPECT_EQ(s.row(24), MENU);
}

TEST(RunEnds, TimeOffsetStopsWhereTheStepFallsBelowItsResolution) {
  // The search from a time offset where its step no longer changes it (or
  // still does), for a far object under the fixed clock.
  Session s;
  s.writeFile("KORVEL.ORB", FAR_SIDE);
  SatelliteEngine& engine = s.program.engine;
  const ObserverSite observer{39, 76.5f, -5};
  callEngine(s.pc, engine, EngineOperation::Compute, 1, 0, s.program.objectName,
             EngineSite{observer.latitude, observer.longitude, observer.utcOffset});
  SearchRun run;
  run.secondarySite = &JORDAN_ALA;
  run.observer = &observer;
  struct Case {
    Single from, step;
    bool stops;
  } const cases[] = {
      // A minute moves the offset up to 16384 days, the near step up to 512,
      // the fine step up to 128.
      {8192, ONE_MINUTE, false}, {16384, ONE_MINUTE, true}, {256, NEAR_STEP, false},
      {512, NEAR_STEP, true},    {64, FINE_STEP, false},    {128, FINE_STEP, true},
      {40000, ONE_MINUTE, true},
  };
  for (const Case& c : cases) {
    Single satellite = 1, timeOffset = c.from, step = c.step;
    std::string name;
    s.device.polledKeys = {"q"};
    s.device.pollsBeforeKey = 3;
    s.device.polls = 0;
    s.device.answers = {"\r"};
    const long before = engine.computations;
    // The plot's hook sees the end before the notice and its prompt.
    std::optional<SearchEnd> hooked;
    std::size_t answersAtHook = 0;
    run.beforeNotice = [&](SearchEnd e) {
      hooked = e;
      answersAtHook = s.device.answers.size();
    };
    const SearchEnd end = searchCrossings(s.pc, engine, run, satellite, timeOffset, step, name);
    EXPECT_EQ(hooked, end) << c.from;
    if (c.stops) {
      EXPECT_EQ(answersAtHook, 1U) << c.from;
      // At once: no engine call, the notice and its prompt.
      EXPECT_EQ(end, SearchEnd::Stalled) << c.from;
      EXPECT_EQ(timeOffset, c.from);
      EXPECT_EQ(engine.computations, before) << c.from;
      EXPECT_TRUE(s.device.answers.empty()) << c.from;
      EXPECT_EQ(s.row(22),
                "Sorry, FAR   elements are too old to go on: load a FRESH NASA TLE file.");
    } else {
      EXPECT_EQ(end, SearchEnd::QuitKey) << c.from;
      EXPECT_GT(timeOffset, c.from);
      EXPECT_EQ(engine.computations - before, 3) << c.from;
    }
  }
}

}  // namespace
}  // namespace korvel
