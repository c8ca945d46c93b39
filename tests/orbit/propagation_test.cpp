#include "orbit/propagation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/geostationary.h"

namespace korvel {
namespace {

constexpr double PI = 3.14159265358979323846;

ElementSet geostationary() { return testing::geostationarySet(); }

double radius(const InertialPosition& p) {
  return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

// Oblateness rate of the model for a circular orbit of mean motion n.
double nodeRate(double n) {
  const double a = std::cbrt(7.5369793E13 / (n * n));
  return 9.95 * std::pow(6378.16 / a, 3.5);
}

TEST(Propagation, CircularEquatorialOrbit) {
  const ElementSet s = geostationary();
  const double k = nodeRate(s.meanMotion);
  for (double dt : {0.0, 0.3, 1.0, 10.0, -2.7}) {
    const auto p = propagateSatellite(s, s.epochDay + dt);
    ASSERT_TRUE(p) << dt;
    EXPECT_NEAR(radius(*p), 42165, 1) << dt;
    EXPECT_EQ(p->z, 0) << dt;
    // Node at -K, perigee at +2K degrees per day: the position angle moves
    // with the mean motion plus K.
    double expected = std::fmod(s.meanMotion * dt * 360 + k * dt, 360.0);
    if (expected < 0) expected += 360;
    double angle = std::atan2(double(p->y), double(p->x)) * 180 / PI;
    if (angle < 0) angle += 360;
    EXPECT_NEAR(std::remainder(angle - expected, 360.0), 0, 1e-3) << dt;
  }
}

TEST(Propagation, TimesBeforeEpochAndInLaterYears) {
  ElementSet s = geostationary();
  s.meanAnomaly = 10;
  // Before the epoch the mean anomaly still lies in [0, 2 pi): a quarter
  // day back is 90 degrees less, that is 280 degrees (plus the tiny drift).
  const auto before = propagateSatellite(s, s.epochDay - 0.25 / s.meanMotion);
  ASSERT_TRUE(before);
  double angle = std::atan2(double(before->y), double(before->x)) * 180 / PI;
  EXPECT_NEAR(angle, 280 - 360, 0.01);
  // A time in the next calendar year is just a larger day count.
  const auto later = propagateSatellite(s, 400.0);
  ASSERT_TRUE(later);
  EXPECT_NEAR(radius(*later), 42165, 1);
}

TEST(Propagation, InclinedOrbitLeavesTheEquator) {
  ElementSet s = geostationary();
  s.inclination = 30;
  s.argumentOfPerigee = 90;  // perigee at the highest point
  s.eccentricity = 0.1F;
  const auto p = propagateSatellite(s, s.epochDay);
  ASSERT_TRUE(p);
  const double a = std::cbrt(7.5369793E13 / (s.meanMotion * s.meanMotion));
  EXPECT_NEAR(radius(*p), a * 0.9, 1);
  EXPECT_NEAR(std::asin(p->z / radius(*p)) * 180 / PI, 30, 1e-3);
}

TEST(Propagation, HighEccentricitySolvesKeplersEquation) {
  ElementSet s = geostationary();
  s.meanMotion = 2.0;
  s.eccentricity = 0.7F;
  const double e = s.eccentricity;
  const double a = std::cbrt(7.5369793E13 / (s.meanMotion * s.meanMotion));
  for (float m0 : {0.001F, 0.5F, 3.0F, 90.0F, 179.9F, 300.0F, 359.99F}) {
    s.meanAnomaly = m0;
    const auto p = propagateSatellite(s, s.epochDay);
    ASSERT_TRUE(p) << m0;
    // Back from the in-plane coordinates (the plane is the equator, the
    // perigee on +x) to the eccentric anomaly.
    const double c = p->x / a + e;
    const double sn = p->y / (a * std::sqrt(1 - e * e));
    const double ea = std::atan2(sn, c);
    const double m = float(m0 / 360.0 * 6.283185307);
    EXPECT_NEAR(std::remainder(ea - e * std::sin(ea) - m, 2 * PI), 0, 5e-6) << m0;
  }
}

TEST(Propagation, SetsThatCannotBePropagated) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    ElementSet set;
    double t;
  };
  auto with = [](auto change) {
    ElementSet s = geostationary();
    change(s);
    return s;
  };
  const Case cases[] = {
      {"empty slot", ElementSet{}, 1.0},
      {"parabola", with([](ElementSet& s) { s.eccentricity = 1; }), 1.0},
      {"hyperbola", with([](ElementSet& s) { s.eccentricity = 1.5F; }), 1.0},
      {"eccentricity -1", with([](ElementSet& s) { s.eccentricity = -1; }), 1.0},
      {"decayed past zero", with([](ElementSet& s) { s.decayRate = -0.01; }), 100.0},
      {"NaN mean anomaly", with([](ElementSet& s) { s.meanAnomaly = float(nan); }), 1.0},
      {"NaN inclination", with([](ElementSet& s) { s.inclination = float(nan); }), 1.0},
      {"infinite mean motion", with([](ElementSet& s) { s.meanMotion = inf; }), 1.0},
      {"NaN epoch day", with([](ElementSet& s) { s.epochDay = nan; }), 1.0},
      {"NaN time", geostationary(), nan},
      {"infinite time", geostationary(), inf},
  };
  for (const Case& c : cases) EXPECT_FALSE(propagateSatellite(c.set, c.t)) << c.what;
}

TEST(Propagation, EccentricityJustBelowOne) {
  ElementSet s = geostationary();
  s.eccentricity = 0.999F;
  // 0.45 takes 281 iterations before the residual falls below the
  // tolerance; 1.62 never gets there and is not computable.
  for (float m0 : {0.0F, 0.01F, 0.45F, 1.0F, 180.0F, 359.0F}) {
    s.meanAnomaly = m0;
    const auto p = propagateSatellite(s, s.epochDay);
    ASSERT_TRUE(p) << m0;
    EXPECT_TRUE(std::isfinite(radius(*p))) << m0;
  }
  s.meanAnomaly = 1.62F;
  EXPECT_FALSE(propagateSatellite(s, s.epochDay));
}

}  // namespace
}  // namespace korvel
