// None stepped over: for real element sets of every kind of orbit, the
// plane search finds exactly the crossings that a scan of the signed
// distance at every second finds, each to 0.05 s.
#include <gtest/gtest.h>

#include <cmath>

#include "passes/plane_crossings.h"
#include "passes/tracked_object.h"
#include "passes/transmitter.h"
#include "sgp4/two_line_elements.h"

namespace korvel::passes {
namespace {

// Runs real orbits through both propagation models and compares two ways of timing their passes
// through the vertical plane over the fence transmitter's site. The plane search and a plain
// one-second scan draw on the same state function, so a model's own error cancels out and only the
// search is judged. The scan sorts its roots by elevation: those clearly above the plane's floor
// are kept, those too near it are set aside, and the rest are dropped. Search results beside a
// set-aside root are removed as well before the two lists are paired in order.
struct RealSet {
  const char* what;
  const char* line1;
  const char* line2;
};

const RealSet SETS[] = {
    {"ISS, low orbit", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"},
    {"sun-synchronous", "1 28057U 03049A   06177.78615833  .00000060  00000-0  35940-4 0  1836",
     "2 28057  98.4283 247.6961 0000884  88.1964 271.9322 14.35478080140550"},
    {"GPS, 12 h", "1 28129U 03058A   06175.57071136 -.00000104  00000-0  10000-3 0   459",
     "2 28129  54.7298 324.8098 0048506 266.2640  93.1663  2.00562768 18443"},
    {"Molniya, e = 0.69", "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
     "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656"},
    {"geostationary, 3.9 degrees",
     "1 24208U 96044A   06177.04061740 -.00000094  00000-0  10000-3 0  1600",
     "2 24208   3.8536  80.0121 0026640 311.0977  48.3000  1.00778054 36119"},
};

constexpr double SCAN_STEP = 1;      // seconds
constexpr double TOLERANCE = 0.05;   // seconds
constexpr double BORDERLINE = 0.05;  // degrees of elevation from the floor

TEST(RealOrbitCrossings, NoneSteppedOverInTwoDays) {
  const Transmitter& fence = fenceTransmitter();
  const SiteFrame site = siteFrameOf(fence.site);
  // A horizontal direction a quarter turn from the plane's azimuth is perpendicular to the plane,
  // so its dot product with the offset from the site is a signed distance: zero in the plane, with
  // the sign telling the side.
  const Vector3 normal = horizontalDirection(site, fence.plane.azimuth - 90);
  for (const ModelKind model : {ModelKind::Sgp4, ModelKind::Korvel}) {
    for (const RealSet& set : SETS) {
      SCOPED_TRACE(std::string(set.what) + (model == ModelKind::Sgp4 ? " (sgp4)" : " (korvel)"));
      const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
      ASSERT_TRUE(elements);
      const MadeObject made = objectOfTwoLine(*elements, model);
      ASSERT_TRUE(made.object) << made.problem;
      const TrackedObject& object = *made.object;
      const StateFunction stateAt = [&](double t) { return objectStateAt(object, t); };
      const double start = object.epoch, end = start + 2 * 86400;
      const PlaneSearch found = findPlaneCrossings(stateAt, site, fence.plane, start, end);
      ASSERT_EQ(found.end, SearchEnd::WindowEnd);

      // The scan: sign changes of the distance, each placed by the line
      // between its two samples.
      std::vector<double> scanned;
      std::vector<double> borderline;
      // NAN stands for no sample yet, so the first moment cannot count as a change of sign.
      double previous = NAN, previousT = start;
      for (double t = start; t <= end; t += SCAN_STEP) {
        const ObjectState s = stateAt(t);
        ASSERT_EQ(s.status, StateStatus::Ok);
        const double d = dot(normal, s.state.position - site.position);
        // Zero counts as the positive side, so a sample exactly on the plane gives one crossing
        // and not two.
        if (!std::isnan(previous) && (previous >= 0) != (d >= 0)) {
          // With distances 3 and then -1, the root falls 3 / (3 + 1) = 0.75 of a step after the
          // earlier sample.
          const double root = previousT + SCAN_STEP * previous / (previous - d);
          const double elevation = lookFrom(site, stateAt(root).state).elevation;
          // So near the floor, a tiny difference in the root's time can decide whether it counts,
          // so neither list may depend on it.
          if (std::fabs(elevation - fence.plane.minimumElevation) < BORDERLINE) {
            borderline.push_back(root);
          } else if (elevation > fence.plane.minimumElevation) {
            scanned.push_back(root);
          }
        }
        previous = d;
        previousT = t;
      }

      std::vector<double> times;
      for (const PlaneCrossing& c : found.crossings) {
        const bool nearBorder = std::any_of(borderline.begin(), borderline.end(),
                                            [&](double b) { return std::fabs(b - c.time) < 1; });
        if (!nearBorder) times.push_back(c.time);
      }
      // The loop below indexes both lists with one counter, so unequal lengths have to end the
      // test here.
      ASSERT_EQ(times.size(), scanned.size());
      for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], scanned[i], TOLERANCE) << i;
    }
  }
}

}  // namespace
}  // namespace korvel::passes
