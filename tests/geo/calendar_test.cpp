// Calendar arithmetic: day counts of known dates, and the round trip over
// four centuries including the leap-day rules.
#include "geo/calendar.h"

#include <gtest/gtest.h>

namespace korvel::passes {
namespace {

// Both directions are checked on each date. Days before 1970 are negative, and the dates in March
// 1900 and 2100 lie just after a February without a leap day.
TEST(Calendar, DayCountsOfKnownDates) {
  const struct {
    CivilDate date;
    std::int64_t days;
  } cases[] = {
      {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1},   {{2000, 1, 1}, 10957},
      {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},  {{1900, 3, 1}, -25508},
      {{2008, 9, 20}, 14142}, {{1957, 10, 4}, -4472}, {{2100, 3, 1}, 47541},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(daysFromCivil(c.date), c.days) << c.date.year << "-" << c.date.month;
    const CivilDate back = civilFromDays(c.days);
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
  }
}

// The 400 years are one full cycle of the leap rules, with 2000 a leap year and 1900, 2100 and
// 2200 not.
TEST(Calendar, EveryDayOfFourCenturiesFollowsTheDayBefore) {
  CivilDate previous = civilFromDays(daysFromCivil({1899, 12, 31}));
  for (std::int64_t d = daysFromCivil({1900, 1, 1}); d < daysFromCivil({2300, 1, 1}); ++d) {
    const CivilDate date = civilFromDays(d);
    ASSERT_TRUE(validDate(date)) << d;
    // The round trip also pins down the year, which the comparison with the day before does not
    // look at.
    ASSERT_EQ(daysFromCivil(date), d);
    const bool nextDay = date.day == previous.day + 1 && date.month == previous.month;
    const bool nextMonth = date.day == 1 && (date.month == previous.month + 1 ||
                                             (date.month == 1 && previous.month == 12));
    // Asserted, so that one fault stops the loop instead of repeating for thousands of days.
    ASSERT_TRUE(nextDay || nextMonth) << date.year << "-" << date.month << "-" << date.day;
    previous = date;
  }
}

// A century year has a leap day only if 400 divides it.
TEST(Calendar, ValidDates) {
  EXPECT_TRUE(validDate({2000, 2, 29}));
  EXPECT_FALSE(validDate({1900, 2, 29}));
  EXPECT_TRUE(validDate({2024, 2, 29}));
  EXPECT_FALSE(validDate({2023, 2, 29}));
  EXPECT_FALSE(validDate({2023, 4, 31}));
  EXPECT_FALSE(validDate({2023, 13, 1}));
  EXPECT_FALSE(validDate({2023, 0, 1}));
  EXPECT_FALSE(validDate({2023, 1, 0}));
}

TEST(Calendar, EpochOfAnElementSet) {
  // Day 1.0 is 1 January 0h; day 264.5 of 2008 is 20 September noon.
  EXPECT_DOUBLE_EQ(unixSecondsOfYearDay(2008, 1.0), 1199145600.0);
  // Day 264.5 is 263.5 days after the start of the year: 1199145600 + 263.5 * 86400 = 1221912000.
  EXPECT_DOUBLE_EQ(unixSecondsOfYearDay(2008, 264.5), 1221912000.0);
}

}  // namespace
}  // namespace korvel::passes
