// The seconds a window is lit by the stepping beam of graves: moving the
// window's start by a few milliseconds moves its lit time by no more than
// that, and the lit time is that of a fine sampling of the same window.
// The windows are a Molniya's near apogee, whose azimuth turns by
// thousandths of a degree a second, so that an azimuth a little off puts
// a sub-sector's edge tenths of a second off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/object_search.h"
#include "passes/search/window_lit.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

struct Window {
  double start, end;  // UTC seconds
};

// Windows of the Molniya set in the beam of graves, three to four weeks
// after its epoch, crossing sub-sectors slowly.
const Window WINDOWS[] = {
    {1152731965.948, 1152733246.241},
    {1153248994.120, 1153250501.029},
    {1153679855.691, 1153681555.687},
};

constexpr double SHIFT = 0.005;  // seconds
constexpr int SHIFTS = 400;

// The lit time from the azimuth every 0.02 s, taken as moving evenly
// between.
double finelySampled(const StateFunction& stateAt, const SiteFrame& site, const BeamSteps& steps,
                     double start, double end) {
  std::vector<double> times, azimuths;
  for (double t = start;; t = std::min(end, t + 0.02)) {
    const Vector3 r = stateAt(t).state.position - site.position;
    times.push_back(t);
    azimuths.push_back(toDegrees(std::atan2(dot(r, site.east), dot(r, site.north))));
    if (t >= end) break;
  }
  return litSeconds(steps, times, azimuths, start, end);
}

TEST(WindowLit, MovesWithTheWindowsStartAndMatchesAFineSampling) {
  const auto elements =
      sgp4::parseTwoLineElements("", testing::MOLNIYA.line1, testing::MOLNIYA.line2);
  ASSERT_TRUE(elements);
  const MadeObject made = objectOfTwoLine(*elements, ModelKind::Sgp4);
  ASSERT_TRUE(made.object) << made.problem;
  const TrackedObject& object = *made.object;
  // The search's own states: the model's velocity, resonance terms kept
  // from one call to the next.
  PropagationScratch scratch;
  const StateFunction stateAt = [&](double t) {
    return objectStateAt(object, t, *builtInEarthOrientation(), scratch, Velocity::Model);
  };
  const Transmitter& graves = gravesTransmitter();
  const SearchSetup setup = makeSearchSetup(graves, {50.8, 4.4, 0}, 0);
  const BeamSteps& steps = *graves.steps;
  for (const Window& w : WINDOWS) {
    SCOPED_TRACE(w.start);
    const StateAt end{w.end, stateAt(w.end).state};
    const auto litFrom = [&](double start) {
      return windowLitSeconds(stateAt, setup, steps, {start, stateAt(start).state}, end);
    };
    double last = litFrom(w.start), worst = 0;
    for (int k = 1; k <= SHIFTS; ++k) {
      const double lit = litFrom(w.start + k * SHIFT);
      worst = std::max(worst, std::fabs(lit - last));
      last = lit;
    }
    EXPECT_LE(worst, SHIFT + 1e-3);
    EXPECT_NEAR(litFrom(w.start),
                finelySampled(stateAt, setup.transmitterFrame, steps, w.start, w.end), 0.05);
  }
}

}  // namespace
}  // namespace korvel::passes
