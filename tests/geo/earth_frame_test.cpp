// The sidereal clock against the angle computed for each moment: within a
// day, across days, on the day of a leap second and outside the table.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "geo/calendar.h"
#include "geo/earth_frame.h"
#include "sgp4/sgp4.h"
#include "sgp4/wgs72.h"

namespace korvel::passes {
namespace {

// The angle of one moment carries the rounding of its Julian date, about
// 2e-5 s of the Earth's turn: 1.5e-9 rad.
constexpr double TOLERANCE = 5e-9;  // radians

double exactAngle(double t, const EarthOrientation& earth) {
  return sgp4::greenwichSiderealAngle(julianDateUt1Of(t, earth));
}

// The difference of two angles, brought into (-pi, pi].
double apart(double a, double b) { return std::remainder(a - b, sgp4::TWO_PI); }

TEST(SiderealClock, FollowsTheAngleOfEachMoment) {
  const EarthOrientation& earth = *builtInEarthOrientation();
  const double lastDay =
      static_cast<double>(earth.firstDay + static_cast<std::int64_t>(earth.ut1MinusUtc.size()));
  struct Span {
    const char* what;
    double start;
  };
  const Span spans[] = {
      {"2024-01-04", 1704326400.0},
      {"the leap second of 2016-12-31", 1483142400.0},
      {"before the table", static_cast<double>(earth.firstDay) * SECONDS_PER_DAY - 3 * 86400},
      {"the table's last days", (lastDay - 2) * SECONDS_PER_DAY},
  };
  for (const Span& span : spans) {
    SCOPED_TRACE(span.what);
    SiderealClock clock(earth);
    // Back and forth over three days, as lanes at different moments ask.
    for (int k = 0; k < 3000; ++k) {
      const double t = span.start + std::fmod(k * 7919.123, 3 * 86400.0);
      EXPECT_NEAR(apart(clock.angle(t), exactAngle(t, earth)), 0, TOLERANCE) << k;
    }
    // The last moment of a day and the first of the next.
    const double midnight = span.start + 86400;
    EXPECT_NEAR(apart(clock.angle(midnight - 1e-3), exactAngle(midnight - 1e-3, earth)), 0,
                TOLERANCE);
    EXPECT_NEAR(apart(clock.angle(midnight), exactAngle(midnight, earth)), 0, TOLERANCE);
  }
}

// The moments next to a midnight, asked in any order, take the angle of the
// day their division by the day's length gives: as a clock that saw only them.
TEST(SiderealClock, MomentsNextToMidnightKeepTheirDay) {
  const EarthOrientation& earth = *builtInEarthOrientation();
  SiderealClock clock(earth);
  const double midnight = 1704326400.0 + 86400;
  std::vector<double> moments;
  for (double t = midnight, k = 0; k < 4; ++k) t = std::nextafter(t, 0.0), moments.push_back(t);
  for (double t = midnight, k = 0; k < 4; ++k) moments.push_back(t), t = std::nextafter(t, 1e300);
  for (const double noon : {midnight - 43200, midnight + 43200})
    for (const double t : moments) {
      EXPECT_EQ(clock.angle(noon), SiderealClock(earth).angle(noon));
      EXPECT_EQ(clock.angle(t), SiderealClock(earth).angle(t)) << t - midnight;
    }
}

TEST(SiderealClock, StateTurnedByItsAngleIsTheStateOfTheMoment) {
  const EarthOrientation& earth = *builtInEarthOrientation();
  SiderealClock clock(earth);
  const Vector3 r{6524.834, 6862.875, 6448.296}, v{4.901327, 5.533756, -1.976341};
  const double t = 1704326400.0 + 12345.678;
  const EarthFixedState a = earthFixedStateAt(r, v, clock.angle(t));
  const EarthFixedState b = earthFixedState(r, v, t, earth);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.position[i], b.position[i], 1e-4);
    EXPECT_NEAR(a.velocity[i], b.velocity[i], 1e-7);
  }
}

}  // namespace
}  // namespace korvel::passes
