// Whole runs of the crossing search: the ISS fixture under a fixed clock,
// the default observer; how a search steps, counts and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fence/search.h"
#include "fence/signal.h"
#include "fence/step_rule.h"
#include "support/report_rows.h"
#include "support/session.h"
#include "textio/keyboard.h"
#include "textio/parse_number.h"
#include "textio/string_helpers.h"

namespace korvel {
namespace {

using namespace testing;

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
    EXPECT_EQ(last.longitude,
              c.pollsBeforeQ > 0 ? FENCE_TRANSMITTER.longitude : observer.longitude);
    EXPECT_EQ(last.utcOffset, observer.utcOffset);
    engine.lastSite = observerSite;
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
