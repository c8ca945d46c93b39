// The plane's event finder on made-up paths whose crossings are known
// exactly: single passes, both beams, the elevation floor, a long series,
// a grazing pair inside one step, a near miss, and a model that gives up.
#include "passes/search/plane/plane_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korvel::passes {
namespace {

const PlaneGeometry FENCE_PLANE{91, -8};

// A path given in the transmitter's own axes: `along` the 91 degree beam,
// `across` the plane (the signed distance), `up`; km and km/s.
struct Path {
  std::function<Vector3(double)> offset;    // (along, across, up)
  std::function<Vector3(double)> velocity;  // their rates
};

struct Fixture {
  SiteFrame site = siteFrameOf({33.54, -98.76, 0});
  Vector3 along = horizontalDirection(site, 91);
  Vector3 across = horizontalDirection(site, 1);

  StateFunction states(const Path& path, double failsFrom = INFINITY,
                       StateStatus failure = StateStatus::Decayed) const {
    return [=, this](double t) {
      if (t >= failsFrom) return ObjectState{failure, {}};
      const Vector3 o = path.offset(t), v = path.velocity(t);
      ObjectState s;
      s.state.position = site.position + o[0] * along + o[1] * across + o[2] * site.up;
      s.state.velocity = v[0] * along + v[1] * across + v[2] * site.up;
      return s;
    };
  }
  PlaneSearch search(const Path& path, double start, double end, double failsFrom = INFINITY,
                     StateStatus failure = StateStatus::Decayed) const {
    return findPlaneCrossings(states(path, failsFrom, failure), site, FENCE_PLANE, start, end);
  }
};

// A straight pass through the plane at time t0, at 3 km/s across it.
Path straightPass(double along, double up, double t0) {
  return {[=](double t) {
            return Vector3{along, 3 * (t - t0), up};
          },
          [](double) {
            return Vector3{0, 3, 0};
          }};
}

// The distance to the plane swinging as an orbit's would: centre + swing cos(wt).
Path swinging(double centre, double swing, double period, double along = 2000, double up = 500) {
  const double w = 2 * std::numbers::pi / period;
  return {[=](double t) {
            return Vector3{along, centre + swing * std::cos(w * t), up};
          },
          [=](double t) {
            return Vector3{0, -swing * w * std::sin(w * t), 0};
          }};
}

TEST(PlaneCrossings, StraightPassesOnBothBeamsAndTheElevationFloor) {
  const Fixture f;
  const struct {
    double along, up;
    std::size_t found;
    double beam;
  } cases[] = {
      {1000, 300, 1, 91},  {-1000, 300, 1, 271},
      {1000, -100, 1, 91},  // below the horizon but above -8 degrees (-5.7)
      {1000, -150, 0, 0},   // -8.53 degrees: under the floor
      {-1000, -500, 0, 0},
  };
  for (const auto& c : cases) {
    const PlaneSearch s = f.search(straightPass(c.along, c.up, 1234.5678), 0, 3000);
    ASSERT_EQ(s.crossings.size(), c.found) << c.along << " " << c.up;
    EXPECT_EQ(s.end, ObjectSearchEnd::WindowEnd);
    if (c.found == 0) continue;
    EXPECT_NEAR(s.crossings[0].time, 1234.5678, 1e-3);
    EXPECT_EQ(s.crossings[0].beam, c.beam);
    EXPECT_NEAR(s.crossings[0].fromTransmitter.azimuth, c.beam, 1e-4);
  }
}

TEST(PlaneCrossings, EverySwingOfADayToAMillisecond) {
  const Fixture f;
  const double period = 5400;
  // centre 300 of swing 6000: crossings where cos(wt) = -0.05.
  const PlaneSearch s = f.search(swinging(300, 6000, period), 0, 86400);
  const double w = 2 * std::numbers::pi / period;
  const double first = std::acos(-0.05) / w;
  std::vector<double> expected;
  for (double k = 0; k * period < 86400; ++k) {
    expected.push_back(k * period + first);
    expected.push_back((k + 1) * period - first);
  }
  ASSERT_EQ(s.crossings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(s.crossings[i].time, expected[i], 1e-3) << i;
}

TEST(PlaneCrossings, AGrazingPairInsideOneStepAndANearMiss) {
  const Fixture f;
  const double period = 5400;
  // The swing reaches 100 m past the plane: two crossings 24 s apart, both
  // inside one step of the search, around t = period / 2.
  const PlaneSearch pair = f.search(swinging(999.9, 1000, period), 0, period);
  ASSERT_EQ(pair.crossings.size(), 2U);
  const double w = 2 * std::numbers::pi / period;
  const double half = std::acos(0.9999) / w;
  EXPECT_NEAR(pair.crossings[0].time, period / 2 - half, 1e-3);
  EXPECT_NEAR(pair.crossings[1].time, period / 2 + half, 1e-3);
  // 100 m short of the plane: nothing.
  EXPECT_TRUE(f.search(swinging(1000.1, 1000, period), 0, period).crossings.empty());
}

TEST(PlaneCrossings, AModelThatGivesUpEndsTheSearchThere) {
  const Fixture f;
  const double period = 5400;
  const Path path = swinging(300, 6000, period);
  const PlaneSearch decayed = f.search(path, 0, 86400, 10000.25);
  EXPECT_EQ(decayed.end, ObjectSearchEnd::Decayed);
  EXPECT_GE(decayed.endTime, 10000.25);
  EXPECT_LE(decayed.endTime, 10001.25);
  // Every crossing before it is kept: 2 a swing, 3.7 swings.
  EXPECT_EQ(decayed.crossings.size(), 4U);
  EXPECT_LT(decayed.crossings.back().time, 10000.25);

  const PlaneSearch failed = f.search(path, 500, 86400, 0, StateStatus::Failed);
  EXPECT_EQ(failed.end, ObjectSearchEnd::Failed);
  EXPECT_EQ(failed.endTime, 500);
  EXPECT_TRUE(failed.crossings.empty());
}

}  // namespace
}  // namespace korvel::passes
