// The pass report: its text helpers, the screen row's columns and the
// records of KORVEL.OUT.
#include "fence/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fence/step_rule.h"
#include "support/headless_pc.h"
#include "textio/pc.h"
#include "textio/screen.h"

namespace korvel {
namespace {

TEST(ReportText, PadSpacesRightAlignsAndCutsOnTheLeft) {
  struct Case {
    Single value;
    const char* text;
  } const cases[] = {
      {12, "  12"},    {12.3f, "12.3"}, {0.4f, "  .4"},  {0, "   0"},     {-3.5f, "-3.5"},
      {-0.1f, " -.1"}, {1234, "1234"},  {12345, "2345"}, {-0.0f, "   0"},
  };
  for (const Case& c : cases) EXPECT_EQ(padSpaces(c.value, 4), c.text) << c.value;
  EXPECT_EQ(padSpaces(7, 2), " 7");
  EXPECT_EQ(padSpaces(7, 3.6f), "   7");  // the width is rounded first
}

TEST(ReportText, PadZerosFillsWithLeadingZeros) {
  struct Case {
    Single value, width;
    const char* text;
  } const cases[] = {
      {5, 2, "05"}, {91, 3, "091"}, {0, 3, "000"}, {271, 3, "271"}, {33, 2, "33"}, {104, 2, "04"},
  };
  for (const Case& c : cases) EXPECT_EQ(padZeros(c.value, c.width), c.text) << c.value;
}

TEST(ReportText, DayTimeIsLocalDayHourAndCutMinute) {
  struct Case {
    LocalTime clock;
    Single t;
    const char* text;
  } const cases[] = {
      {{2008, 9, 7, 14, 5, 30, 0}, 0.5f, "08 02:05"},
      // The day is not carried into the next month.
      {{2008, 8, 31, 23, 50, 0, 0}, 1.2f, "33 04:38"},
      {{2008, 9, 20, 12, 0, 0, 0}, 0, "20 12:00"},
      // 59.5 seconds later: the minute is cut, not rounded.
      {{2008, 9, 20, 12, 0, 0, 0}, 59.5f * ONE_MINUTE / 60, "20 12:00"},
      // Hours are held in single precision: 12:01:00 itself still reads 12:00.
      {{2008, 9, 20, 12, 0, 0, 0}, ONE_MINUTE, "20 12:00"},
      {{2008, 9, 20, 12, 0, 0, 0}, 1.5f * ONE_MINUTE, "20 12:01"},
  };
  for (const Case& c : cases) {
    Clock clock;
    clock.fixed = c.clock;
    EXPECT_EQ(dayTimeText(clock, c.t), c.text) << c.t;
  }
}

// A headless PC in a temporary working directory, for the report file.
struct ReportFixture : ::testing::Test, testing::HeadlessPc {
  ReportFixture() : HeadlessPc("korvel-report") {}
};

const char* const HEADER_RECORD =
    "\"OBJECT\",\"DAY/TIME\",\"FENCE AZ\",\"FENCE EL\",\"FENCE Range\",\"Your AZ\",\"Your EL\","
    "\"Your RANGE\",\"SIGNAL(dB)\"\r\n";

Crossing sampleCrossing() {
  Crossing c;
  c.objectName = "ISS  ";
  c.timeOffset = 0.25f;
  c.fence = {91.53f, -0.04f, 12345.67f};
  c.observer = {7.9f, 0.04f, 987.5f};
  c.secondary = {100, 5, 1500};
  c.signalFence = -16.6f;
  c.signalSecondary = -20.3f;
  return c;
}

TEST_F(ReportFixture, HeaderOnScreenAndInTheFile) {
  OutputFile report = openOutput("KORVEL.OUT");
  writeReportHeader(pc, OutputMode::File, &report);
  // Flushed at once: the file holds the record before it is closed.
  EXPECT_EQ(readFile("KORVEL.OUT"), HEADER_RECORD);
  closeOutput(report);
  EXPECT_EQ(rowText(pc.screen, 1), "KORVEL.EXE by Tev Strimbek, QZ0VLT");
  EXPECT_EQ(rowText(pc.screen, 2),
            "OBJECT    DAY/TIME  FENCE AZ/EL/Range  Your AZ/EL/RANGE  SIGNAL(dB)");
  EXPECT_EQ(rowText(pc.screen, 3),
            "--------  --------  -----------------  ----------------  ----------");
  EXPECT_EQ(pc.screen.row, 4);
}

TEST_F(ReportFixture, RowInItsColumnsAndTheSameValuesInTheFile) {
  OutputFile report = openOutput("KORVEL.OUT");
  writeReportRow(pc, OutputMode::File, &report, sampleCrossing());
  EXPECT_EQ(readFile("KORVEL.OUT"),
            "\"ISS  \",\"20 18:00\",91.53,-.04,12345.67,7.9,.04,987.5,-16.6\r\n");
  closeOutput(report);
  //                      1         2         3         4         5         6
  //             123456789012345678901234567890123456789012345678901234567890123456
  EXPECT_EQ(rowText(pc.screen, 1),
            "ISS       20 18:00   091   -.1  2345   007     0   987       -16.6");
  EXPECT_EQ(pc.screen.row, 2);
  EXPECT_EQ(pc.screen.column, 1);
}

TEST_F(ReportFixture, ScreenModeWritesNoFile) {
  Crossing c = sampleCrossing();
  c.signalFence = 3.5f;
  writeReportHeader(pc, OutputMode::Screen, nullptr);
  writeReportRow(pc, OutputMode::Screen, nullptr, c);
  EXPECT_FALSE(std::filesystem::exists("KORVEL.OUT"));
  // A signal that is not negative gets a blank for its sign.
  EXPECT_EQ(rowText(pc.screen, 4).substr(61), " 3.5");
}

}  // namespace
}  // namespace korvel
