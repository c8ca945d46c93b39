/*
 * Checks the date text, time text and seconds since midnight of a clock reading. Given local times
 * are converted directly, then read through a Clock with a fixed moment, and both are compared
 * exactly. A running clock can only be checked for form, range and agreement between its parts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/text_shape.h"
#include "textio/clock.h"

namespace korvel {
namespace {

TEST(Clock, TextsOfALocalTime) {
  const struct {
    LocalTime t;
    const char* date;
    const char* time;
    // Keeps the hundredths that the time text rounds away: 12:34:56 and 50 hundredths is 45296.5
    // here but reads 12:34:57.
    Single seconds;
  } cases[] = {
      {{2024, 3, 5, 0, 0, 0, 0}, "03-05-2024", "00:00:00", 0.0f},
      {{2024, 3, 5, 12, 34, 56, 49}, "03-05-2024", "12:34:56", 45296.49f},
      {{2024, 3, 5, 12, 34, 56, 50}, "03-05-2024", "12:34:57", 45296.5f},  // nearest second
      {{1999, 12, 31, 9, 59, 59, 99}, "12-31-1999", "10:00:00", 35999.99f},
      {{2024, 12, 31, 23, 59, 59, 49}, "12-31-2024", "23:59:59", 86399.49f},
      {{2024, 12, 31, 23, 59, 59, 50}, "12-31-2024", "24:00:00", 86399.5f},  // the date stays
  };
  for (const auto& c : cases) {
    const ClockReading r = clockReadingOf(c.t);
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.time, c.time) << c.time;
    EXPECT_EQ(r.secondsSinceMidnight, c.seconds) << c.time;
  }
}

TEST(Clock, FixedReadingIsEveryReading) {
  Clock clock;
  clock.fixed = LocalTime{2023, 7, 4, 18, 30, 15, 25};
  const ClockReading first = readClock(clock);
  EXPECT_EQ(first.date, "07-04-2023");
  EXPECT_EQ(first.time, "18:30:15");
  EXPECT_EQ(first.secondsSinceMidnight, 66615.25f);
  EXPECT_EQ(readClock(clock).time, "18:30:15");
  clock.fixed->minute = 31;  // a changed fixed moment is read anew
  EXPECT_EQ(readClock(clock).time, "18:31:15");
}

TEST(Clock, LiveReadingHasTheForms) {
  Clock clock;
  const ClockReading r = readClock(clock);
  EXPECT_TRUE(testing::hasShape(r.date, "99-99-9999")) << r.date;
  EXPECT_TRUE(testing::hasShape(r.time, "99:99:99")) << r.time;
  EXPECT_GE(r.secondsSinceMidnight, 0.0f);
  EXPECT_LT(r.secondsSinceMidnight, 86400.0f);
  // The seconds agree with the time text to within the rounding.
  const int h = std::stoi(r.time.substr(0, 2)), m = std::stoi(r.time.substr(3, 2)),
            s = std::stoi(r.time.substr(6, 2));
  const Single fromText = static_cast<Single>(h * 3600 + m * 60 + s);
  // Rounding moves the text by about half a second at most. Just before midnight it reads
  // 24:00:00, so 86400 meets 86399.5 and no wrap to zero has to be handled.
  EXPECT_LE(std::abs(fromText - r.secondsSinceMidnight), 1.0f) << r.time;
}

}  // namespace
}  // namespace korvel
