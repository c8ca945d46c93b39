// The seconds a window is lit by the stepping beam of graves: moving the
// window's start by a few milliseconds moves its lit time by no more than
// that, and the lit time is that of a fine sampling of the same window.
// The windows are a Molniya's near apogee, whose azimuth turns by
// thousandths of a degree a second, so that an azimuth a little off puts
// a sub-sector's edge tenths of a second off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "geo/calendar.h"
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

// The search's own states of a set: the model's velocity, resonance terms
// kept from one call to the next.
struct SearchStates {
  TrackedObject object;
  PropagationScratch scratch;
  ObjectState operator()(double t) {
    return objectStateAt(object, t, *builtInEarthOrientation(), scratch, Velocity::Model);
  }
};

TrackedObject objectOf(const testing::RealSet& set) {
  const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
  EXPECT_TRUE(elements);
  const MadeObject made = objectOfTwoLine(*elements, ModelKind::Sgp4);
  EXPECT_TRUE(made.object) << made.problem;
  return *made.object;
}

const SearchSetup& gravesFromBrussels() {
  static const SearchSetup setup = makeSearchSetup(gravesTransmitter(), {50.8, 4.4, 0}, 0);
  return setup;
}

double litOf(const StateFunction& stateAt, double start, double end) {
  const SearchSetup& setup = gravesFromBrussels();
  return windowLitSeconds(stateAt, setup, *setup.transmitter.steps, {start, stateAt(start).state},
                          {end, stateAt(end).state});
}

double finelySampledLit(const StateFunction& stateAt, double start, double end) {
  const SearchSetup& setup = gravesFromBrussels();
  return finelySampled(stateAt, setup.transmitterFrame, *setup.transmitter.steps, start, end);
}

TEST(WindowLit, MovesWithTheWindowsStartAndMatchesAFineSampling) {
  SearchStates states{objectOf(testing::MOLNIYA), {}};
  const StateFunction stateAt = std::ref(states);
  for (const Window& w : WINDOWS) {
    SCOPED_TRACE(w.start);
    double last = litOf(stateAt, w.start, w.end), worst = 0;
    for (int k = 1; k <= SHIFTS; ++k) {
      const double lit = litOf(stateAt, w.start + k * SHIFT, w.end);
      worst = std::max(worst, std::fabs(lit - last));
      last = lit;
    }
    EXPECT_LE(worst, SHIFT + 1e-3);
    EXPECT_NEAR(litOf(stateAt, w.start, w.end), finelySampledLit(stateAt, w.start, w.end), 0.05);
  }
}

// Low orbits over a month, whose azimuth turns a few times faster at a
// window's end than at its start: the samples planned from the start's
// rate must not span the window (they did, 0.5 s off).
TEST(WindowLit, LowOrbitsMatchAFineSampling) {
  for (const testing::RealSet& set : {testing::ISS_2008, testing::SUN_SYNCHRONOUS}) {
    SCOPED_TRACE(set.what);
    SearchStates states{objectOf(set), {}};
    const StateFunction stateAt = std::ref(states);
    const double start = states.object.epoch;
    const ObjectSearch found =
        searchObject(states.object, 0, gravesFromBrussels(), start, start + 30 * SECONDS_PER_DAY);
    ASSERT_GE(found.windows.size(), 3U);
    for (const IlluminationWindow& w : found.windows) {
      SCOPED_TRACE(w.start);
      EXPECT_NEAR(litOf(stateAt, w.start, w.end), finelySampledLit(stateAt, w.start, w.end), 0.1);
    }
  }
}

}  // namespace
}  // namespace korvel::passes
