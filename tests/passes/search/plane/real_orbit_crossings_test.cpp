// None stepped over: for real element sets of every kind of orbit, the
// plane search finds exactly the crossings that a scan of the signed
// distance at every second finds, each to 0.05 s; on both propagator
// paths (the catalogue search takes near-earth sets into its lanes).
#include <gtest/gtest.h>

#include <cmath>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/parallel_search.h"
#include "passes/search/plane/plane_crossings.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

using testing::RealSet;

const RealSet SETS[] = {
    testing::ISS_2008, testing::SUN_SYNCHRONOUS, testing::GPS,
    testing::MOLNIYA,  testing::GEOSTATIONARY,
};

constexpr double SCAN_STEP = 1;      // seconds
constexpr double TOLERANCE = 0.05;   // seconds
constexpr double BORDERLINE = 0.05;  // degrees of elevation from the floor

// The moments of the crossings above the fence's floor, by the search of
// one object alone or by the catalogue search on `path` seen from
// anywhere; false when the model gave up.
bool crossingTimes(const TrackedObject& object, PropagatorPath path, const StateFunction& stateAt,
                   double start, double end, std::vector<double>& times) {
  const Transmitter& fence = fenceTransmitter();
  if (path == PropagatorPath::Scalar) {
    const PlaneSearch found =
        findPlaneCrossings(stateAt, siteFrameOf(fence.site), fence.plane, start, end);
    for (const PlaneCrossing& c : found.crossings) times.push_back(c.time);
    return found.end == ObjectSearchEnd::WindowEnd;
  }
  SearchSetup setup = makeSearchSetup(fence, fence.site, -90);
  setup.propagator = path;
  SearchState state = searchStateFor(1, start);
  SearchProgress progress;
  const SearchResult found =
      searchObjects({object}, state, setup, start, end, end, 1, progress, {});
  for (const PassCrossing& c : found.crossings) times.push_back(c.time);
  return found.ends.empty();
}

class RealOrbitCrossings : public ::testing::TestWithParam<PropagatorPath> {};

TEST_P(RealOrbitCrossings, NoneSteppedOverInTwoDays) {
  const Transmitter& fence = fenceTransmitter();
  const SiteFrame site = siteFrameOf(fence.site);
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
      std::vector<double> found;
      ASSERT_TRUE(crossingTimes(object, GetParam(), stateAt, start, end, found));

      // The scan: sign changes of the distance, each placed by the line
      // between its two samples.
      std::vector<double> scanned;
      std::vector<double> borderline;
      double previous = NAN, previousT = start;
      for (double t = start; t <= end; t += SCAN_STEP) {
        const ObjectState s = stateAt(t);
        ASSERT_EQ(s.status, StateStatus::Ok);
        const double d = dot(normal, s.state.position - site.position);
        if (!std::isnan(previous) && (previous >= 0) != (d >= 0)) {
          const double root = previousT + SCAN_STEP * previous / (previous - d);
          const double elevation = lookFrom(site, stateAt(root).state).elevation;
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
      for (const double t : found) {
        const bool nearBorder = std::any_of(borderline.begin(), borderline.end(),
                                            [&](double b) { return std::fabs(b - t) < 1; });
        if (!nearBorder) times.push_back(t);
      }
      ASSERT_EQ(times.size(), scanned.size());
      for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], scanned[i], TOLERANCE) << i;
    }
  }
}

std::string pathName(const ::testing::TestParamInfo<PropagatorPath>& path) {
  return path.param == PropagatorPath::Scalar ? "Scalar" : "Batch";
}

INSTANTIATE_TEST_SUITE_P(Paths, RealOrbitCrossings,
                         ::testing::Values(PropagatorPath::Scalar, PropagatorPath::Batch),
                         pathName);

}  // namespace
}  // namespace korvel::passes
