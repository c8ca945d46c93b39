#include "passes/search/sector/sector_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "passes/search/common/grazing_split.h"
#include "passes/search/common/model_end.h"
#include "passes/search/common/sight_bound.h"
#include "passes/search/plane/plane_step_bound.h"
#include "passes/search/sector/sector_bounds.h"

namespace korvel::passes {

namespace {

constexpr double ROOT_TOLERANCE = 0.01;  // seconds
constexpr double END_TOLERANCE = 1;      // seconds, for the moment a model gives up
constexpr int MAX_ITERATIONS = 100;

using Sample = BoundSample;

// Where the cubic through two values with their rates, h seconds apart,
// changes sign: a fraction of the interval, by Newton's method on the
// cubic kept inside its bracket. The ends have opposite signs.
double hermiteRoot(double f0, double d0, double f1, double d1, double h) {
  const auto at = [&](double u, double& slope) {
    const double v = 1 - u;
    slope = 6 * u * v * (f1 - f0) / h + d0 * v * (1 - 3 * u) + d1 * u * (3 * u - 2);
    return f0 * (1 + 2 * u) * v * v + d0 * h * u * v * v + f1 * u * u * (3 - 2 * u) -
           d1 * h * u * u * v;
  };
  double lo = 0, hi = 1;
  double u = f0 / (f0 - f1);
  for (int i = 0; i < 8; ++i) {
    if (!(u > lo && u < hi)) u = 0.5 * (lo + hi);
    double slope = 0;
    const double f = at(u, slope);
    ((f >= 0) == (f0 >= 0) ? lo : hi) = u;
    u = slope != 0 ? u - f / (slope * h) : NAN;
  }
  return std::clamp(u > lo && u < hi ? u : 0.5 * (lo + hi), 0.0, 1.0);
}

struct Root {
  std::size_t bound = 0;
  Sample at;  // the first sample on the far side
};

struct Finder {
  const StateFunction& stateAt;
  SectorBounds bounds;
  SightCone transmitterSight, observerSight;
  mutable std::size_t stepCalls = 0, edgeCalls = 0;

  Finder(const StateFunction& f, const SectorScene& s)
      : stateAt(f),
        bounds(s),
        transmitterSight(sightConeOf(s.transmitter, s.sector.elevationFrom)),
        observerSight(sightConeOf(s.observer, s.minimumElevation)) {}

  // How long the object provably stays out of sight of the transmitter's
  // lowest elevation or of the observer's cut: its geocentric angle beyond
  // the widest one seen, over the fastest its direction can turn; or its
  // phase along its orbit away from the site's.
  double unseenFor(const Sample& s) const {
    DirectionReach reach;
    if (!directionReach(s.object.state, reach)) return 0;
    const Vector3& p = s.object.state.position;
    double unseen = 0;
    for (const SightCone* cone : {&transmitterSight, &observerSight}) {
      const double widest = widestAngle(*cone, reach.apogee);
      const double beyond = angleFrom(*cone, p) - widest;
      if (!(beyond > 0)) continue;
      unseen = std::max(
          {unseen, beyond / reach.turnRate, unseenAlongOrbit(*cone, widest, s.object.state)});
    }
    return std::isfinite(unseen) ? unseen : 0;
  }

  Sample sample(double t, std::size_t& calls) const {
    ++calls;
    Sample s;
    s.t = t;
    s.object = stateAt(t);
    if (s.ok()) bounds.measure(s);
    return s;
  }
  Sample step(double t) const { return sample(t, stepCalls); }
  Sample edge(double t) const { return sample(t, edgeCalls); }

  // The moment bound k changes sign between lo and hi: Newton's method on
  // its value with its rate, kept inside the bracket. The first sample known
  // on hi's side.
  Sample refineRoot(std::size_t k, Sample lo, Sample hi) const {
    const bool loSide = onInside(lo.value[k]);
    double t = lo.t + (hi.t - lo.t) * hermiteRoot(lo.value[k], lo.rate[k], hi.value[k], hi.rate[k],
                                                  hi.t - lo.t);
    for (int i = 0; i < MAX_ITERATIONS && hi.t - lo.t > ROOT_TOLERANCE; ++i) {
      if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
      const Sample s = edge(t);
      if (!s.ok()) break;
      if (onInside(s.value[k]) == loSide) {
        lo = s;
      } else {
        hi = s;
      }
      // Aim a little past the Newton estimate, so that the next sample
      // closes the bracket from the other side.
      const double newton = s.rate[k] != 0 ? s.t - s.value[k] / s.rate[k] : NAN;
      const double nudge = 0.4 * ROOT_TOLERANCE * (newton > s.t ? 1 : -1);
      t = newton + nudge;
    }
    return hi;
  }

  // Two samples on one side of bound k with the bound turning back toward
  // zero between them: the sample past zero between the two roots, if the
  // turn reaches it.
  std::optional<Sample> grazingSplit(std::size_t k, const Sample& lo, const Sample& hi) const {
    return passes::grazingSplit(
        lo, hi, [k](const Sample& s) { return s.value[k]; },
        [k](const Sample& s) { return s.rate[k]; }, onInside, [this](double t) { return edge(t); },
        ROOT_TOLERANCE, MAX_ITERATIONS);
  }

  // Where some bound changes sign in (a, b): the bound and the first sample
  // on its far side. Within a proven step a bound changes sign at most
  // once; otherwise one that turns back toward zero may do so twice.
  std::vector<Root> rootsIn(const Sample& a, const Sample& b, bool proven) const {
    std::vector<Root> roots;
    for (std::size_t k = 0; k < BOUNDS; ++k) {
      if (!bounds.active[k]) continue;
      const bool sideA = onInside(a.value[k]);
      if (sideA != onInside(b.value[k])) {
        roots.push_back({k, refineRoot(k, a, b)});
        continue;
      }
      if (proven) continue;
      const bool turnsBack =
          sideA ? (a.rate[k] < 0 && b.rate[k] > 0) : (a.rate[k] > 0 && b.rate[k] < 0);
      if (!turnsBack) continue;
      if (const std::optional<Sample> split = grazingSplit(k, a, b)) {
        roots.push_back({k, refineRoot(k, a, *split)});
        roots.push_back({k, refineRoot(k, *split, b)});
      }
    }
    std::sort(roots.begin(), roots.end(),
              [](const Root& x, const Root& y) { return x.at.t < y.at.t; });
    return roots;
  }
};

// The windows as they are opened and closed along the search, with the
// states at their ends.
struct WindowTrack {
  std::vector<SectorWindow>& windows;
  bool open = false;
  SectorWindow current;

  void mark(const Sample& s, bool inside) {
    if (inside && !open) {
      open = true;
      current.start = s.t;
      current.startState = s.object.state;
    } else if (!inside && open) {
      open = false;
      if (s.t > current.start) {
        current.end = s.t;
        current.endState = s.object.state;
        windows.push_back(current);
      }
    }
  }
};

}  // namespace

bool illuminated(const SectorScene& scene, const EarthFixedState& object) {
  const SectorBounds bounds(scene);
  BoundSample s;
  s.object = {StateStatus::Ok, object};
  bounds.measure(s);
  return bounds.inside(s);
}

SectorSearch findSectorWindows(const StateFunction& stateAt, const SectorScene& scene, double start,
                               double end, double limit) {
  SectorSearch search;
  const Finder finder(stateAt, scene);
  WindowTrack track{search.windows, false, {}};
  search.searchedTo = start;
  const auto finish = [&] {
    search.stepCalls = finder.stepCalls;
    search.edgeCalls = finder.edgeCalls;
    return search;
  };

  Sample a = finder.step(start);
  if (!a.ok()) {
    search.end = searchEndOf(a.object.status);
    search.endTime = start;
    return finish();
  }
  track.mark(a, finder.bounds.inside(a));
  // Marks the status from a sample's moment on; false (and the search stops
  // there) when a window would open, or has closed, after `end`.
  const auto mark = [&](const Sample& s, bool inside) {
    if (s.t > end && inside != track.open) {
      if (!inside) track.mark(s, false);
      search.searchedTo = s.t;
      return false;
    }
    track.mark(s, inside);
    return true;
  };

  // The step from a to b: the inside status follows the sides of the bounds
  // from one change of sign to the next; outside throughout when a bound or
  // the sight keeps the object out.
  const auto searchStep = [&](const Sample& from, const Sample& to, const SectorStep& step) {
    if (step.outside || (step.proven && !finder.bounds.mayBeInside(from, to)))
      return mark(from, false);
    std::array<bool, BOUNDS> sides{};
    for (std::size_t k = 0; k < BOUNDS; ++k) sides[k] = onInside(from.value[k]);
    for (const Root& root : finder.rootsIn(from, to, step.proven)) {
      if (root.at.t <= from.t || root.at.t >= to.t) continue;
      sides[root.bound] = onInside(root.at.value[root.bound]);
      if (!mark(root.at, finder.bounds.insideOf(sides) && root.at.value[OBSERVER] > 0))
        return false;
    }
    return true;
  };

  double hint = 60;  // seconds, where the step bound's tries begin: the last step
  while (true) {
    const double until = track.open ? limit : end;
    if (!(a.t < until)) break;
    // Out of sight the step may be longer than the bounds' own.
    const double unseenFor = track.open ? 0 : finder.unseenFor(a);
    SectorStep step = finder.bounds.stepAfter(a, unseenFor, hint);
    if (unseenFor > step.seconds) step = {unseenFor, true, true};
    const Sample b = finder.step(std::min(a.t + step.seconds, until));
    if (!b.ok()) {
      // The model gave up within the step: find the moment to a second and
      // search up to the last state it gave.
      const ModelEnd<Sample> gaveUp = modelEndBetween(
          a, b, [&](double t) { return finder.step(t); }, END_TOLERANCE);
      if (searchStep(a, gaveUp.good, step)) {
        track.mark(gaveUp.good, false);
        search.searchedTo = gaveUp.good.t;
      }
      search.end = searchEndOf(gaveUp.why);
      search.endTime = gaveUp.bad;
      return finish();
    }
    if (!searchStep(a, b, step) || !mark(b, finder.bounds.inside(b))) return finish();
    hint = b.t - a.t;
    a = b;
  }
  track.mark(a, false);
  search.searchedTo = a.t;
  return finish();
}

}  // namespace korvel::passes
