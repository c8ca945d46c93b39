// Sites on the WGS-84 ellipsoid and the look of an object from them.
#include "geo/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel::passes {
namespace {

constexpr double METRE = 1e-3;  // km

TEST(SiteFrame, PointsOfTheEllipsoid) {
  const SiteFrame equator = siteFrameOf({0, 0, 0});
  EXPECT_NEAR(equator.position[0], 6378.137, METRE);
  EXPECT_NEAR(equator.position[1], 0, METRE);
  const SiteFrame pole = siteFrameOf({90, 0, 0});
  EXPECT_NEAR(pole.position[2], 6356.752314, METRE);
  EXPECT_NEAR(std::hypot(pole.position[0], pole.position[1]), 0, METRE);
  // A height moves the site along the normal.
  const SiteFrame raised = siteFrameOf({45, 30, 1000});
  const SiteFrame ground = siteFrameOf({45, 30, 0});
  const Vector3 along = raised.position - ground.position;
  EXPECT_NEAR(norm(along), 1.0, 1e-9);
  EXPECT_NEAR(dot(along, ground.up), 1.0, 1e-9);
  // 90 degrees east lies on the +y axis.
  const SiteFrame east = siteFrameOf({0, 90, 0});
  EXPECT_NEAR(east.position[1], 6378.137, METRE);
}

TEST(SiteFrame, LocalBasisIsOrthonormal) {
  for (const GeodeticSite site : {GeodeticSite{33.54, -98.76, 0}, GeodeticSite{-70, 170, 3000}}) {
    const SiteFrame f = siteFrameOf(site);
    EXPECT_NEAR(dot(f.east, f.north), 0, 1e-15);
    EXPECT_NEAR(dot(f.east, f.up), 0, 1e-15);
    EXPECT_NEAR(dot(f.north, f.up), 0, 1e-15);
    EXPECT_NEAR(norm(f.up), 1, 1e-15);
    // North points toward the pole: its z part is positive.
    EXPECT_GT(f.north[2], 0);
    // East, north, up is right-handed.
    const Vector3 c = cross(f.east, f.north);
    EXPECT_NEAR(dot(c, f.up), 1, 1e-15);
  }
}

TEST(LookFrom, DirectionsAndRangeRate) {
  const SiteFrame site = siteFrameOf({33.54, -98.76, 0});
  struct Case {
    Vector3 offset;  // from the site, km, as east/north/up amounts
    double azimuth, elevation;
  };
  const Case cases[] = {
      {{0, 1000, 0}, 0, 0},      {{1000, 0, 0}, 90, 0},    {{0, -1000, 0}, 180, 0},
      {{-1000, 0, 0}, 270, 0},   {{0, 1000, 1000}, 0, 45}, {{0, 0, 500}, 0, 90},
      {{-1e-12, 1000, 0}, 0, 0},  // just west of north: 0, never 360
  };
  for (const Case& c : cases) {
    EarthFixedState object;
    object.position =
        site.position + c.offset[0] * site.east + c.offset[1] * site.north + c.offset[2] * site.up;
    const Look look = lookFrom(site, object);
    EXPECT_NEAR(look.elevation, c.elevation, 1e-6);
    if (c.elevation < 90) {
      // Due north may come out a hair under 360.
      EXPECT_NEAR(std::remainder(look.azimuth - c.azimuth, 360.0), 0, 1e-6);
    }
    EXPECT_LT(look.azimuth, 360);
    EXPECT_NEAR(look.range, norm(c.offset), 1e-9);
  }
  // Moving away along the line of sight at 2 km/s, and across it.
  EarthFixedState object;
  object.position = site.position + 1000.0 * site.north;
  object.velocity = 2.0 * site.north;
  EXPECT_NEAR(lookFrom(site, object).rangeRate, 2, 1e-12);
  object.velocity = 3.0 * site.east;
  EXPECT_NEAR(lookFrom(site, object).rangeRate, 0, 1e-12);
}

// The parts of a look taken alone are its own values to the bit, and the
// height above the horizon has the elevation's sign, on the plane itself too.
TEST(LookFrom, PartsAreTheLooksOwn) {
  const SiteFrame site = siteFrameOf({50.1, 4.04, 120});
  for (int k = 0; k < 200; ++k) {
    EarthFixedState object;
    const double a = k * 0.731, b = k * 0.377;
    object.position = site.position + 900.0 * std::cos(a) * site.north +
                      900.0 * std::sin(a) * site.east +
                      (k % 7 == 0 ? 0.0 : 400 * std::sin(b)) * site.up;
    if (k % 7 == 0) object.position = site.position + 900.0 * site.north;  // on the plane
    object.velocity = {7 * std::cos(b), 7 * std::sin(b), 0.3 * k - 30};
    const Look look = lookFrom(site, object);
    EXPECT_EQ(rangeRateFrom(site, object), look.rangeRate) << k;
    EXPECT_EQ(heightAboveHorizon(site, object) > 0, look.elevation > 0) << k;
  }
  EXPECT_EQ(rangeRateFrom(site, {site.position, {1, 2, 3}}), 0);  // at the site
}

}  // namespace
}  // namespace korvel::passes
