// The plane search's step bound holds: along real orbits of every kind, on
// both models, a step the bound calls proven never holds two sign changes
// of the distance to the plane in a scan at every second, and the steps
// stay long enough to keep the search cheap.
#include <gtest/gtest.h>

#include <cmath>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/plane/plane_step_bound.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

using testing::RealSet;

// Perigee at 200 km, low enough for drag to bring it down within days.
constexpr RealSet LOW_PERIGEE = {
    "low perigee", "1 99001U 24001A   24001.50000000  .00050000  00000-0  50000-3 0  9991",
    "2 99001  28.5000 100.0000 0640000  10.0000  20.0000 14.20000000    18"};

struct Case {
  RealSet set;
  double longestMeanStep;  // seconds: the mean step is at least this
};

const Case CASES[] = {
    {testing::ISS_2008, 600}, {testing::SUN_SYNCHRONOUS, 600}, {testing::GPS, 900},
    {testing::MOLNIYA, 900},  {testing::GEOSTATIONARY, 1800},  {LOW_PERIGEE, 400},
};

// Steps the bound over two days from `start`: no proven step holds two
// sign changes at every `scan` seconds, and the mean step is at least
// `least`.
void checkSteps(const TrackedObject& object, double start, double least, double scan = 1) {
  const Transmitter& fence = fenceTransmitter();
  const SiteFrame site = siteFrameOf(fence.site);
  const Vector3 normal = horizontalDirection(site, fence.plane.azimuth - 90);
  const PlaneStepBound bound(site.position, normal);
  const auto distanceAt = [&](double t, ObjectState& s) {
    s = objectStateAt(object, t);
    return dot(normal, s.state.position - site.position);
  };
  const double end = start + 2 * 86400;
  int steps = 0;
  for (double t = start; t < end; ++steps) {
    ObjectState s;
    const double d = distanceAt(t, s);
    if (s.status != StateStatus::Ok) break;
    const PlaneStep step = bound.after(s.state, d, dot(normal, s.state.velocity));
    ASSERT_GT(step.seconds, 0);
    if (step.proven) {
      int changes = 0;
      double previous = d;
      for (double u = t + scan; u <= t + step.seconds; u += scan) {
        ObjectState inside;
        const double e = distanceAt(u, inside);
        if (inside.status != StateStatus::Ok) break;
        changes += (previous >= 0) != (e >= 0);
        previous = e;
      }
      ASSERT_LE(changes, 1) << "step of " << step.seconds << " s at " << t - start;
    }
    t += step.seconds;
  }
  EXPECT_GE(2 * 86400 / std::max(steps, 1), least) << steps << " steps";
}

TEST(PlaneStepBound, ProvenStepsHoldAtMostOneCrossing) {
  for (const ModelKind model : {ModelKind::Sgp4, ModelKind::Korvel}) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.set.what) + (model == ModelKind::Sgp4 ? " (sgp4)" : " (korvel)"));
      const auto elements = sgp4::parseTwoLineElements("", c.set.line1, c.set.line2);
      ASSERT_TRUE(elements);
      const MadeObject made = objectOfTwoLine(*elements, model);
      ASSERT_TRUE(made.object) << made.problem;
      checkSteps(*made.object, made.object->epoch, c.longestMeanStep);
    }
  }
  SCOPED_TRACE("the Moon");
  // 2024-01-04; the Moon's distance from the plane turns over hours.
  checkSteps(moonObject(), 1704326400, 600, 20);
}

}  // namespace
}  // namespace korvel::passes
