// The satellite list screen.
#include <gtest/gtest.h>

#include "elements/satellite_list.h"
#include "support/workspace.h"

namespace korvel::testing {
namespace {

// Checks the satellite list as the text that reaches the screen. Each test fills an element table,
// sets its count, calls listSatellites once on a fresh Workspace and reads back rows, the
// transcript or the cursor. The heading takes four rows, so slot n stands on row n + 4 until a row
// wraps or the screen scrolls. The constants hold the column heading, split where the day of the
// year goes, and the rule below it.
const char* HEADER_LEFT = "NO SATELLITE OBJ NO YEAR  ";
const char* HEADER_RIGHT = " EPOC  INC       Ecc     REVS   UP-FREQ  DN-FREQ";
const char* RULE =
    "-- --------- ------ --------------  --------  ------  ------- -------- --------";

TEST(SatelliteList, IssExample) {
  Workspace w;
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  table.count = 1;
  listSatellites(w.pc, table);
  EXPECT_EQ(w.row(1), "Satellite LIST");
  EXPECT_EQ(w.row(2), "");
  EXPECT_EQ(w.row(3),
            "NO SATELLITE OBJ NO YEAR  263 EPOC  INC       Ecc     REVS   UP-FREQ  DN-FREQ");
  EXPECT_EQ(w.row(4), RULE);
  EXPECT_EQ(w.row(5),
            " 1 ISS       25544  2008  264.5178  51.6416   0.0007  15.7213   0.0000   0.0000");
  EXPECT_EQ(w.row(5).size(), 79u);
  EXPECT_EQ(w.row(6), "");
  EXPECT_EQ(w.pc.screen.row, 6);
  EXPECT_EQ(w.pc.screen.column, 1);
}

TEST(SatelliteList, DayOfYearWithoutLeapCorrection) {
  struct Case {
    LocalTime date;
    const char* day;
  };
  // The expected day adds up fixed month lengths with February at 28. 20 September is 243 + 20 =
  // 263 in a leap year too, 29 February and 1 March both give 60, and 31 December 2008 gives 365.
  const Case cases[] = {{{2008, 1, 5}, "  5"}, {{2009, 12, 31}, "365"}, {{2008, 12, 31}, "365"},
                        {{2008, 3, 1}, " 60"}, {{2009, 3, 1}, " 60"},   {{2008, 2, 29}, " 60"},
                        {{2008, 9, 20}, "263"}};
  for (const Case& c : cases) {
    Workspace w;
    w.pc.clock.fixed = c.date;
    ElementTable table = builtInTable();
    table.count = 0;
    listSatellites(w.pc, table);
    EXPECT_EQ(w.row(3), std::string(HEADER_LEFT) + c.day + HEADER_RIGHT)
        << c.date.month << "-" << c.date.day;
  }
}

TEST(SatelliteList, EmptyTableShowsHeadersOnly) {
  Workspace w;
  ElementTable table = builtInTable();
  table.count = 0;
  listSatellites(w.pc, table);
  EXPECT_EQ(w.transcript().size(), 4u);
  EXPECT_EQ(w.row(4), RULE);
  EXPECT_EQ(w.pc.screen.row, 5);
}

TEST(SatelliteList, WideRows) {
  Workspace w;
  ElementTable table = builtInTable();
  for (int i = 1; i <= 12; ++i) table.slots[static_cast<std::size_t>(i)] = issSet();
  table.slots[11].catalogNumber = "123456";  // row of 80 characters
  table.slots[12].epochDay = 12345.678;      // too wide for its field
  table.count = 12;
  listSatellites(w.pc, table);
  EXPECT_EQ(w.row(13).substr(0, 3), " 9 ");
  EXPECT_EQ(w.row(14).substr(0, 3), "10 ");
  EXPECT_EQ(w.row(15),
            "11 ISS       123456  2008  264.5178  51.6416   0.0007  15.7213   0.0000   0.0000");
  // The 80-character row is followed directly by the next row, no empty
  // line; the widened field shifts the rest, which wraps.
  EXPECT_EQ(w.row(16),
            "12 ISS       25544  2008 %12345.6780  51.6416   0.0007  15.7213   0.0000   0.000");
  // The % form is two characters longer than the usual day field, so the 79-character row grows to
  // 81 and its last 0 lands here.
  EXPECT_EQ(w.row(17), "0");
}

TEST(SatelliteList, LongListScrolls) {
  Workspace w;
  ElementTable table = builtInTable();
  for (int i = 1; i <= 29; ++i) {
    table.slots[static_cast<std::size_t>(i)] = issSet();
    table.slots[static_cast<std::size_t>(i)].catalogNumber = std::to_string(40000 + i);
  }
  table.count = 29;
  listSatellites(w.pc, table);
  // Heading and sets make 4 + 29 = 33 lines. The last one stands on row 23, so ten lines have left
  // the screen and come from the history that the transcript puts first.
  const std::vector<std::string> all = w.transcript();
  ASSERT_EQ(all.size(), 33u);
  EXPECT_EQ(all.front(), "Satellite LIST");
  EXPECT_EQ(all.back().substr(0, 20), "29 ISS       40029  ");
  EXPECT_EQ(w.row(23).substr(0, 2), "29");
}

}  // namespace
}  // namespace korvel::testing
