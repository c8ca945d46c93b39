// UT1-UTC: the built-in table at known days, the interpolation within a day
// and across a leap second, the nearest value outside, and the notice.
#include "geo/earth_orientation.h"

#include <gtest/gtest.h>

#include "geo/calendar.h"

namespace korvel::passes {
namespace {

double at(int year, int month, int day, double hours = 0) {
  return static_cast<double>(daysFromCivil({year, month, day})) * SECONDS_PER_DAY + hours * 3600;
}

// Values of the IERS C04 series (0h UTC), to the table's 0.1 ms.
TEST(EarthOrientation, BuiltInTableHoldsTheIersValues) {
  const EarthOrientation& e = *builtInEarthOrientation();
  const struct {
    double moment;
    double ut1MinusUtc;
  } cases[] = {
      {at(2005, 12, 31), -0.6611087}, {at(2006, 1, 1), 0.3388662},   {at(2006, 7, 15), 0.1868578},
      {at(2018, 3, 15), 0.1532194},   {at(2020, 1, 15), -0.1799543}, {at(1972, 1, 1), -0.0454859},
  };
  for (const auto& c : cases) EXPECT_NEAR(ut1MinusUtc(e, c.moment), c.ut1MinusUtc, 0.6e-4);
  EXPECT_EQ(taiMinusUtc(e.leaps, daysFromCivil({2005, 12, 31})), 32);
  EXPECT_EQ(taiMinusUtc(e.leaps, daysFromCivil({2006, 1, 1})), 33);
  EXPECT_EQ(taiMinusUtc(e.leaps, daysFromCivil({2026, 1, 1})), 37);
}

EarthOrientation smallTable() {
  EarthOrientation e;
  e.firstDay = 100;
  e.ut1MinusUtc = {-0.4, -0.5, 0.49, 0.47};  // a leap second at the start of day 102
  e.leaps = {{50, 30}, {102, 31}};
  e.source = "the small table";
  return e;
}

TEST(EarthOrientation, InterpolatesUt1MinusTaiAcrossALeapSecond) {
  const EarthOrientation e = smallTable();
  const double day = SECONDS_PER_DAY;
  EXPECT_DOUBLE_EQ(ut1MinusUtc(e, 100 * day), -0.4);
  EXPECT_NEAR(ut1MinusUtc(e, 100.5 * day), -0.45, 1e-12);
  // Day 101 lasts 86,401 s: UT1-TAI goes from -31.5 to -31.51 over it.
  EXPECT_NEAR(ut1MinusUtc(e, 101 * day + 43200.5), -0.505, 1e-12);
  EXPECT_NEAR(ut1MinusUtc(e, 102 * day - 1), -0.5 - 0.01 * 86399 / 86401, 1e-12);
  EXPECT_DOUBLE_EQ(ut1MinusUtc(e, 102 * day), 0.49);
  // Outside: the nearest value.
  EXPECT_DOUBLE_EQ(ut1MinusUtc(e, 10 * day), -0.4);
  EXPECT_DOUBLE_EQ(ut1MinusUtc(e, 103 * day + 5), 0.47);
  EXPECT_DOUBLE_EQ(ut1MinusUtc(e, 900 * day), 0.47);
}

TEST(EarthOrientation, NoticeSaysHowFarOutsideAndWhatToDownload) {
  const EarthOrientation e = smallTable();
  const double day = SECONDS_PER_DAY;
  EXPECT_EQ(outsideTableNotice(e, 100 * day, 103 * day), "");
  const std::string after = outsideTableNotice(e, 102 * day, 113.5 * day);
  EXPECT_NE(after.find("reaches 11 days past the end of the small table (1970-04-14)"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("+0.4700 s"), std::string::npos) << after;
  EXPECT_NE(after.find("finals2000A.all"), std::string::npos) << after;
  EXPECT_NE(after.find("--earth-orientation"), std::string::npos) << after;
  const std::string before = outsideTableNotice(e, 99.5 * day, 101 * day);
  EXPECT_NE(before.find("reaches 1 day before the start of the small table (1970-04-11)"),
            std::string::npos)
      << before;
  EXPECT_NE(before.find("-0.4000 s"), std::string::npos) << before;
}

}  // namespace
}  // namespace korvel::passes
