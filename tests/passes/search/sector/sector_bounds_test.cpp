// The proof behind each step of the sector search holds: for real orbits of
// every kind and sectors of several shapes, every step the bound proves is
// sampled every second: within it no bound changes sign more than once, or
// (a step proven outside) the object is outside throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/sector/sector_bounds.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

using testing::RealSet;

const RealSet SETS[] = {testing::ISS_2008, testing::SUN_SYNCHRONOUS, testing::GPS, testing::MOLNIYA,
                        testing::GEOSTATIONARY};

const SectorGeometry SECTORS[] = {
    {90, 270, 15, 40},   // graves, a half circle
    {100, 200, 10, 60},  // narrower
    {200, 100, 20, 50},  // wider
    {0, 0, -5, 90},      // the whole circle, from below the horizon
};

constexpr double SCAN = 1;      // seconds between the samples of a step
constexpr double SPAN = 43200;  // seconds searched from each set's epoch

TEST(SectorBounds, NoBoundChangesSignTwiceInAProvenStep) {
  const SiteFrame transmitter = siteFrameOf(gravesTransmitter().site);
  const SiteFrame observer = siteFrameOf({50.8, 4.4, 0});
  std::size_t proven = 0, outside = 0;
  for (const RealSet& set : SETS) {
    const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
    ASSERT_TRUE(elements);
    const MadeObject made = objectOfTwoLine(*elements, ModelKind::Sgp4);
    ASSERT_TRUE(made.object) << made.problem;
    const TrackedObject& object = *made.object;
    for (const SectorGeometry& sector : SECTORS) {
      SCOPED_TRACE(std::string(set.what) + ", sector from " + std::to_string(sector.azimuthFrom));
      const SectorBounds bounds({transmitter, sector, observer, 0});
      const auto sampleAt = [&](double t) {
        BoundSample s;
        s.t = t;
        s.object = objectStateAt(object, t);
        if (s.ok()) bounds.measure(s);
        return s;
      };
      double hint = 60;
      for (BoundSample a = sampleAt(object.epoch); a.t < object.epoch + SPAN;) {
        ASSERT_TRUE(a.ok());
        const SectorStep step = bounds.stepAfter(a, 0, hint);
        const double end = a.t + step.seconds;
        if (step.proven) {
          ++proven;
          outside += step.outside;
          std::array<int, BOUNDS> changes{};
          BoundSample last = a;
          for (double t = a.t + SCAN;; t = std::min(end, t + SCAN)) {
            const BoundSample s = sampleAt(t);
            for (std::size_t k = 0; k < BOUNDS; ++k)
              changes[k] += onInside(s.value[k]) != onInside(last.value[k]);
            if (step.outside) {
              ASSERT_FALSE(bounds.inside(s)) << t - object.epoch << " s";
            }
            last = s;
            if (t >= end) break;
          }
          for (std::size_t k = 0; k < BOUNDS; ++k) {
            if (!bounds.active[k] || step.outside) continue;
            ASSERT_LE(changes[k], 1) << "bound " << k << " in the step from " << a.t - object.epoch
                                     << " s of " << step.seconds << " s";
          }
        }
        hint = step.seconds;
        a = sampleAt(end);
      }
    }
  }
  EXPECT_GT(outside, 100U);
  EXPECT_GT(proven, outside + 100);
}

}  // namespace
}  // namespace korvel::passes
