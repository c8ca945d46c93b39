// File runs of the ISS fixture: the report on the screen and in KORVEL.OUT,
// row for record, and what a second run or a Break leaves of it.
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

}  // namespace
}  // namespace korvel
