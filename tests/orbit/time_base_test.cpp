#include "orbit/time_base.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

Clock clockAt(int year, int month, int day, int hour, int minute, int second) {
  Clock clock;
  clock.fixed = LocalTime{year, month, day, hour, minute, second, 0};
  return clock;
}

TEST(JulianDayNumber, KnownDates) {
  struct Case {
    const char* date;
    std::int32_t jdn;
  };
  for (const Case& c : {Case{"01-01-1978", 2443510}, Case{"01-01-2000", 2451545},
                        Case{"02-29-2000", 2451604}, Case{"03-01-2000", 2451605},
                        // The year field may carry a leading blank, as the
                        // text of 1 January of an epoch year does.
                        Case{"01-01- 2000", 2451545}, Case{"12-31-1999", 2451544}}) {
    EXPECT_EQ(julianDayNumber(c.date), c.jdn) << c.date;
  }
}

TEST(DayOfEpochYear, FromTheClock) {
  struct Case {
    Clock clock;
    Single epochYear, utcOffset, timeOffset;
    Double t;
  };
  const Case cases[] = {
      {clockAt(2000, 1, 1, 0, 0, 0), 2000, 0, 0, 1.0},
      // 22:00 local on the US east coast in winter is 03:00 UT next day.
      {clockAt(2000, 12, 31, 22, 0, 0), 2000, -5, 0, 367.125},
      // The year after the epoch year does not wrap.
      {clockAt(2001, 1, 1, 0, 0, 0), 2000, 0, 0, 367.0},
      // UT still on the day before.
      {clockAt(2000, 1, 1, 1, 0, 0), 2000, 3, 0, 1.0 - 2.0 / 24},
      // Minutes, seconds and the time offset.
      {clockAt(2008, 9, 20, 12, 25, 40), 2008, 0, 0.5F,
       264 + 12.0 / 24 + 25.0 / 1440 + 40.0 / 86400 + 0.5},
  };
  for (const Case& c : cases) {
    Clock clock = c.clock;
    EXPECT_NEAR(dayOfEpochYear(clock, c.epochYear, c.utcOffset, c.timeOffset), c.t, 1e-9)
        << c.clock.fixed->year << "-" << c.clock.fixed->month << "-" << c.clock.fixed->day;
  }
}

TEST(DayOfEpochYear, DaylightSavingHourIsOneHourEarlier) {
  Clock clock = clockAt(2000, 12, 31, 22, 0, 0);
  const Double winter = dayOfEpochYear(clock, 2000, -5, 0);
  const Double summer = dayOfEpochYear(clock, 2000, -4, 0);
  EXPECT_NEAR(winter - summer, 1.0 / 24, 1e-12);
}

TEST(DayOfEpochYear, SameReadingSameResultAcrossYearsAndDates) {
  // The day part is remembered between calls; a change of date or epoch
  // year must not reuse it.
  const ClockReading a = clockReadingOf(LocalTime{2000, 3, 1, 0, 0, 0, 0});
  const ClockReading b = clockReadingOf(LocalTime{2000, 3, 2, 0, 0, 0, 0});
  EXPECT_EQ(dayOfEpochYear(a, 2000, 0, 0), 61.0);
  EXPECT_EQ(dayOfEpochYear(a, 1999, 0, 0), 426.0);
  EXPECT_EQ(dayOfEpochYear(b, 1999, 0, 0), 427.0);
  EXPECT_EQ(dayOfEpochYear(b, 2000, 0, 0), 62.0);
}

TEST(DayZeroNumber, KnownYears) {
  EXPECT_EQ(dayZeroNumber(1978), -1);
  EXPECT_EQ(dayZeroNumber(1981), 1095);
  EXPECT_EQ(dayZeroNumber(2000), 8034);
  EXPECT_EQ(dayZeroNumber(2001), 8400);
}

TEST(DayZeroNumber, AgreesWithTheCalendarFrom1901To2099) {
  for (int year = 1901; year <= 2099; ++year) {
    const std::string lastDayBefore = "12-31-" + std::to_string(year - 1);
    EXPECT_EQ(dayZeroNumber(static_cast<Single>(year)), julianDayNumber(lastDayBefore) - 2443510)
        << year;
  }
}

}  // namespace
}  // namespace korvel
