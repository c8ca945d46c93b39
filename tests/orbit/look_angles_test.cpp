#include "orbit/look_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orbit/time_base.h"
#include "support/geostationary.h"

namespace korvel {
namespace {

constexpr double PI = 3.14159265358979323846;

ElementSet geostationary() { return testing::geostationarySet(); }

double axisOf(double n) { return std::cbrt(7.5369793E13 / (n * n)); }

Clock newYear2000() {
  Clock clock;
  clock.fixed = LocalTime{2000, 1, 1, 0, 0, 0, 0};
  return clock;
}

TEST(PolarAngle, EachQuadrantAndAxis) {
  struct Case {
    double x, y, angle;
  };
  const Case cases[] = {
      {1, 0, 0},           {1, 1, PI / 4},      {0, 1, PI / 2},
      {-1, 1, 3 * PI / 4}, {-1, 0, PI},         {-1, -1, 5 * PI / 4},
      {0, -1, 3 * PI / 2}, {1, -1, 7 * PI / 4}, {0, 0, PI / 2},
  };
  for (const Case& c : cases) {
    const float a = polarAngle(c.x, c.y);
    EXPECT_NEAR(a, c.angle, 3e-7) << c.x << "," << c.y;
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 6.283185307);
  }
  // The result is held as a float: just below a full turn it is the float
  // of the system's 2 pi, which the azimuth then reports as 360, that is 0.
  EXPECT_EQ(polarAngle(1, -1e-9), 6.283185307F);
  EXPECT_EQ(polarAngle(-1, 1e-9), 3.1415926535F);
}

TEST(SiderealAngle, StartOf2000) {
  // At t = 0 the angle is the one at 0h UT on 31 December 1999.
  EXPECT_NEAR(siderealAngle(2000, 0.0) / 6.283185307, 0.27495, 5e-6);
  EXPECT_NEAR(siderealAngle(2000, 1.0) / 6.283185307, 0.27769, 5e-6);
  EXPECT_NEAR(siderealAngle(2000, 1.0) * 180 / PI, 99.97, 0.005);
}

TEST(LookAngles, BuiltInGeostationaryObjectFromTheFenceTransmitter) {
  Clock clock = newYear2000();
  const auto look = computeLookAngles(geostationary(), 33.54F, 98.76F, clock, 0, 0);
  ASSERT_TRUE(look);
  EXPECT_NEAR(look->azimuth, 182.2, 0.05);
  EXPECT_NEAR(look->elevation, 51.0, 0.05);
  EXPECT_NEAR(look->range, 37011, 1);
}

TEST(LookAngles, ClockAndTimeOffsetMoveTheObject) {
  // A quarter day later the object stands where a quarter-day offset puts it.
  Clock early = newYear2000();
  Clock late;
  late.fixed = LocalTime{2000, 1, 1, 6, 0, 0, 0};
  const auto byOffset = computeLookAngles(geostationary(), 33.54F, 98.76F, early, 0, 0.25F);
  const auto byClock = computeLookAngles(geostationary(), 33.54F, 98.76F, late, 0, 0);
  ASSERT_TRUE(byOffset && byClock);
  EXPECT_EQ(byOffset->azimuth, byClock->azimuth);
  EXPECT_EQ(byOffset->elevation, byClock->elevation);
  EXPECT_EQ(byOffset->range, byClock->range);
  // ... and the UTC offset shifts the clock the other way.
  const auto byUtcOffset = computeLookAngles(geostationary(), 33.54F, 98.76F, late, 6, 0);
  const auto atStart = computeLookAngles(geostationary(), 33.54F, 98.76F, early, 0, 0);
  ASSERT_TRUE(byUtcOffset && atStart);
  EXPECT_EQ(byUtcOffset->azimuth, atStart->azimuth);
}

// Geometry cases are built at a moment when the sidereal angle is exactly 0,
// so that the Earth-fixed frame coincides with the inertial one, and with
// the epoch at that moment, so that the elements apply unchanged.
class AlignedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = newYear2000();
    const double guess = (2 - siderealAngle(2000, 0.0) / 6.283185307) / 1.0027379093 - 1;
    for (int k = -8; k <= 8 && !found; ++k) {
      offset = std::nextafter(float(guess), 1.0F);
      for (int i = 0; i < std::abs(k); ++i) offset = std::nextafter(offset, k < 0 ? 0.0F : 1.0F);
      t = dayOfEpochYear(clock, 2000, 0, offset);
      found = siderealAngle(2000, t) == 0;
    }
    ASSERT_TRUE(found);
  }
  ElementSet circular(float inclination, float perigee) {
    ElementSet s = geostationary();
    s.epochDay = t;
    s.inclination = inclination;
    s.argumentOfPerigee = perigee;
    return s;
  }
  std::optional<LookAngles> look(const ElementSet& s, float latitude, float longitude) {
    return computeLookAngles(s, latitude, longitude, clock, 0, offset);
  }
  Clock clock;
  float offset = 0;
  double t = 0;
  bool found = false;
};

TEST_F(AlignedFrames, OverheadAtTheEquator) {
  // Object on +x over latitude 0, longitude 0; the site lies 6378.16 km out.
  const auto a = look(circular(0, 0), 0, 0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->elevation, 90);
  EXPECT_NEAR(a->range, axisOf(1.0027) - 6378.16, 0.01);
  // On -x the object stands straight below the site, at -90, not at 90.
  const auto below = look(circular(0, 180), 0, 0);
  ASSERT_TRUE(below);
  EXPECT_EQ(below->elevation, -90);
  EXPECT_NEAR(below->range, axisOf(1.0027) + 6378.16, 0.01);
}

TEST_F(AlignedFrames, OverheadAtThePoles) {
  // At +-90 the site lies on the axis, 6356.77 km from the centre.
  struct Case {
    float latitude, perigee;
  };
  for (const Case& c : {Case{90, 90}, Case{-90, -90}}) {
    for (float longitude : {0.0F, 98.76F, -45.0F}) {
      const auto a = look(circular(90, c.perigee), c.latitude, longitude);
      ASSERT_TRUE(a) << c.latitude;
      EXPECT_EQ(a->elevation, 90) << c.latitude << " " << longitude;
      EXPECT_NEAR(a->range, axisOf(1.0027) - 6356.77, 0.01) << c.latitude << " " << longitude;
    }
  }
}

TEST_F(AlignedFrames, DueNorthIsAzimuthZero) {
  // A polar orbit seen from the equator: the object stands north of the
  // site, at 45 degrees of latitude.
  struct Case {
    const char* what;
    float inclination, longitude, azimuth;
  };
  const Case cases[] = {
      // The site a hair east of the orbit plane: the east component is a
      // tiny negative number, the angle rounds to the float of 2 pi, and the
      // azimuth 360 is reported as 0.
      {"tiny negative east", 90, -1e-6F, 0},
      // The plane tilted a float step past 90 degrees: east is -0.004 km at
      // 29815 km north; the angle, held as a float, is the float just below
      // 2 pi, and the azimuth the float just below 360.
      {"small negative east", 90.00001F, 0, std::nextafter(360.0F, 0.0F)},
  };
  for (const Case& c : cases) {
    const auto a = look(circular(c.inclination, 45), 0, c.longitude);
    ASSERT_TRUE(a) << c.what;
    EXPECT_EQ(a->azimuth, c.azimuth) << c.what;
    EXPECT_NEAR(
        a->elevation,
        std::atan((axisOf(1.0027) * std::sqrt(0.5) - 6378.16) / (axisOf(1.0027) * std::sqrt(0.5))) *
            180 / PI,
        0.01)
        << c.what;
  }
}

TEST_F(AlignedFrames, WestLongitudesArePositive) {
  // The object stands over 90 degrees east on the equator.
  const ElementSet s = circular(0, 90);
  const auto from45East = look(s, 0, -45);
  const auto from135East = look(s, 0, -135);
  const auto from45West = look(s, 0, 45);
  ASSERT_TRUE(from45East && from135East && from45West);
  EXPECT_NEAR(from45East->azimuth, 90, 1e-3);
  EXPECT_GT(from45East->elevation, 30);
  EXPECT_NEAR(from135East->azimuth, 270, 1e-3);
  EXPECT_GT(from135East->elevation, 30);
  EXPECT_LT(from45West->elevation, 0);
}

TEST(LookAngles, NotComputable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Clock clock = newYear2000();
  EXPECT_FALSE(computeLookAngles(ElementSet{}, 33.54F, 98.76F, clock, 0, 0));
  EXPECT_FALSE(computeLookAngles(geostationary(), nan, 98.76F, clock, 0, 0));
  EXPECT_FALSE(computeLookAngles(geostationary(), 33.54F, 98.76F, clock, nan, 0));
  EXPECT_FALSE(computeLookAngles(geostationary(), 33.54F, 98.76F, clock, 0, nan));
  ElementSet badYear = geostationary();
  badYear.epochYear = nan;
  EXPECT_FALSE(computeLookAngles(badYear, 33.54F, 98.76F, clock, 0, 0));
}

}  // namespace
}  // namespace korvel
