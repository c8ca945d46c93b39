// The bounds that let the search pass over what no site can see: every
// point seen above a cut lies within the widest angle (and the angle is
// near the real edge), and an object is ruled out only when its latitude
// and height keep it below the site's cut.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "passes/search/common/sight_bound.h"
#include "passes/search/plane/plane_step_bound.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

// Tests the sight bounds from geometry up to real orbits. A grid of points around several sites
// first shows that whatever is seen above a cut lies inside the cone's widest angle, and a table
// of orbits then checks the verdict on whether an object can ever be in sight. Sampled states of
// real element sets are next held against the predicted reach in height. The last test joins
// these: being beyond the widest angle means being unseen, so each stretch claimed as unseen is
// sampled for exactly that.
TEST(SightBound, EveryPointSeenAboveTheCutIsWithinTheWidestAngle) {
  const GeodeticSite sites[] = {{0, 0, 0}, {39, -76.5, 0}, {-45, 170, 2}, {80, 20, 0.5}};
  for (const GeodeticSite& g : sites) {
    const SiteFrame site = siteFrameOf(g);
    for (const double cut : {-8.0, 0.0, 10.0, 30.0}) {
      const SightCone cone = sightConeOf(site, cut);
      for (const double apogee : {6700.0, 7000.0, 26000.0, 42164.0}) {
        SCOPED_TRACE(::testing::Message() << g.latitude << " " << cut << " " << apogee);
        const double widest = widestAngle(cone, apogee);
        double widestSeen = 0;
        // The angle is computed for the apogee but has to hold for lower points too, hence the
        // three radii.
        for (const double r : {6600.0, 0.5 * (6600 + apogee), apogee}) {
          for (double lat = -90; lat <= 90; lat += 1) {
            for (double lon = -180; lon < 180; lon += 1) {
              const double la = toRadians(lat), lo = toRadians(lon);
              const EarthFixedState p{{r * std::cos(la) * std::cos(lo),
                                       r * std::cos(la) * std::sin(lo), r * std::sin(la)},
                                      {}};
              if (!(lookFrom(site, p).elevation > cut)) continue;
              const double angle = angleFrom(cone, p.position);
              ASSERT_LT(angle, widest) << lat << " " << lon << " at " << r;
              // Higher points are seen farther round the Earth, so only the outermost sphere can
              // show how close the bound comes to the real edge.
              if (r == apogee) widestSeen = std::max(widestSeen, angle);
            }
          }
        }
        if (widestSeen > 0) {
          // The grid moves in whole degrees and can stop short of the true edge, so the margin has
          // to be wider than one step.
          EXPECT_LT(widest - widestSeen, toRadians(1.5));
        }
      }
    }
  }
}

// An orbit's highest latitude is its inclination, so the gap from there to the site is compared
// with how far the horizon reaches at apogee. From latitude 39 with cut 0, an inclination of 5
// leaves 34 degrees, while an apogee of 6800 km is seen only about 20 degrees away, so the object
// is ruled out. At inclination 20 and 7000 km the gap is 19 and the reach about 24, so it stays.
TEST(SightBound, ObjectsRuledOutOnlyBelowTheCut) {
  struct Case {
    double siteLatitude, cut;
    double inclination, apogee;  // degrees, km
    bool inSight;
  };
  const Case cases[] = {
      {39, 0, 51.6, 6800, true}, {39, 0, 5, 6800, false},   {39, 0, 20, 7000, true},
      {39, -8, 15, 6800, true},  {39, 30, 15, 7000, false}, {85, 0, 0.1, 42164, false},
      {75, 0, 0.1, 42164, true}, {-60, 0, 98, 7200, true},  {-60, 0, 178, 7200, false},
      {0, 0, 0, 6700, true},     {60, 0, 10, 42164, true},  {39, 0, 130, 6800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.siteLatitude << " " << c.inclination << " " << c.apogee);
    const SightCone cone = sightConeOf(siteFrameOf({c.siteLatitude, 10, 0}), c.cut);
    double i = toRadians(c.inclination);
    // A retrograde orbit climbs only to the supplement of its inclination: 178 degrees reaches
    // latitude 2, and 130 reaches 50.
    if (i > std::numbers::pi / 2) i = std::numbers::pi - i;
    EXPECT_EQ(everInSight(cone, i, c.apogee), c.inSight);
  }
}

// The reach has to grow with the days from the epoch and still contain the farthest distance
// sampled each minute over a week. The lower limit of 95 percent keeps a needlessly loose apogee
// from passing.
TEST(SightBound, ReachWidensTheMeanOrbit) {
  for (const auto& set : {testing::ISS_2008, testing::MOLNIYA, testing::GEOSTATIONARY}) {
    SCOPED_TRACE(set.what);
    const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
    ASSERT_TRUE(elements);
    for (const ModelKind model : {ModelKind::Sgp4, ModelKind::Korvel}) {
      const MadeObject made = objectOfTwoLine(*elements, model);
      ASSERT_TRUE(made.object);
      const OrbitReach near = orbitReachOf(*made.object, 0);
      const OrbitReach later = orbitReachOf(*made.object, 30);
      EXPECT_LT(near.apogee, later.apogee);
      EXPECT_LT(near.inclination, later.inclination);
      double farthest = 0;
      for (double t = 0; t <= 7 * 86400; t += 60) {
        const ObjectState s = objectStateAt(*made.object, made.object->epoch + t);
        ASSERT_EQ(s.status, StateStatus::Ok);
        farthest = std::max(farthest, norm(s.state.position));
      }
      EXPECT_LT(farthest, orbitReachOf(*made.object, 7).apogee);
      EXPECT_GT(farthest, 0.95 * near.apogee);
    }
  }
}

// Every stretch the phase along the orbit proves out of sight is: sampled
// every ten seconds, the object stays beyond the widest angle.
TEST(SightBound, OutOfSightAlongTheOrbitHolds) {
  const SightCone cones[] = {sightConeOf(siteFrameOf({50.8, 4.4, 0}), 0),
                             sightConeOf(siteFrameOf({47.348, 5.515, 0}), 15),
                             sightConeOf(siteFrameOf({-33, 151, 0}), 30)};
  std::size_t proven = 0;
  for (const auto& set : {testing::ISS_2008, testing::SUN_SYNCHRONOUS, testing::GPS,
                          testing::MOLNIYA, testing::GEOSTATIONARY}) {
    SCOPED_TRACE(set.what);
    const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
    ASSERT_TRUE(elements);
    const MadeObject made = objectOfTwoLine(*elements, ModelKind::Sgp4);
    ASSERT_TRUE(made.object);
    const TrackedObject& object = *made.object;
    for (const SightCone& cone : cones) {
      for (double t = object.epoch; t < object.epoch + 86400; t += 300) {
        const ObjectState s = objectStateAt(object, t);
        ASSERT_EQ(s.status, StateStatus::Ok);
        DirectionReach reach;
        ASSERT_TRUE(directionReach(s.state, reach));
        const double widest = widestAngle(cone, reach.apogee);
        const double unseen = unseenAlongOrbit(cone, widest, s.state);
        // Nothing is claimed for this start, so there is nothing to sample.
        if (!(unseen > 0)) continue;
        ++proven;
        for (double u = t; u <= t + unseen; u += 10)
          ASSERT_GT(angleFrom(cone, objectStateAt(object, u).state.position), widest)
              << u - t << " s of " << unseen << " s from " << t - object.epoch << " s";
      }
    }
  }
  // Without this count, a bound that never proved anything would pass, since the loop would skip
  // every start. Five sets, three cones and 288 starts a day give 4320 chances.
  EXPECT_GT(proven, 500U);
}

}  // namespace
}  // namespace korvel::passes
