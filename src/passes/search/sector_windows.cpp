#include "passes/search/sector_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "passes/search/grazing_split.h"
#include "passes/search/model_end.h"
#include "passes/search/plane_step_bound.h"
#include "passes/search/sector_bounds.h"
#include "passes/search/sight_bound.h"

namespace korvel::passes {

namespace {

constexpr double ROOT_TOLERANCE = 0.01;  // seconds
constexpr double END_TOLERANCE = 1;      // seconds, for the moment a model gives up
constexpr int MAX_ITERATIONS = 100;

using Sample = BoundSample;

struct Finder {
  const StateFunction& stateAt;
  SectorBounds bounds;
  SightCone transmitterSight, observerSight;

  Finder(const StateFunction& f, const SectorScene& s)
      : stateAt(f),
        bounds(s),
        transmitterSight(sightConeOf(s.transmitter, s.sector.elevationFrom)),
        observerSight(sightConeOf(s.observer, s.minimumElevation)) {}

  // How long the object provably stays out of sight of the transmitter's
  // lowest elevation or of the observer's cut: its geocentric angle beyond
  // the widest one seen, over the fastest its direction can turn.
  double unseenFor(const Sample& s) const {
    DirectionReach reach;
    if (!directionReach(s.object.state, reach)) return 0;
    const Vector3& p = s.object.state.position;
    const double beyond =
        std::max(angleFrom(transmitterSight, p) - widestAngle(transmitterSight, reach.apogee),
                 angleFrom(observerSight, p) - widestAngle(observerSight, reach.apogee));
    return beyond > 0 ? beyond / reach.turnRate : 0;
  }

  Sample sample(double t) const {
    Sample s;
    s.t = t;
    s.object = stateAt(t);
    if (s.ok()) bounds.measure(s);
    return s;
  }

  // The moment bound k changes sign between lo and hi: Newton's method on
  // its value with its rate, kept inside the bracket. The first moment known
  // on hi's side.
  Sample refineRoot(std::size_t k, Sample lo, Sample hi) const {
    const bool loSide = onInside(lo.value[k]);
    double t = lo.t - lo.value[k] * (hi.t - lo.t) / (hi.value[k] - lo.value[k]);
    for (int i = 0; i < MAX_ITERATIONS && hi.t - lo.t > ROOT_TOLERANCE; ++i) {
      if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
      const Sample s = sample(t);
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
        [k](const Sample& s) { return s.rate[k]; }, onInside,
        [this](double t) { return sample(t); }, ROOT_TOLERANCE, MAX_ITERATIONS);
  }

  // The moments in (a, b) at which some bound changes sign.
  std::vector<double> rootsIn(const Sample& a, const Sample& b) const {
    std::vector<double> roots;
    for (std::size_t k = 0; k < BOUNDS; ++k) {
      if (!bounds.active[k]) continue;
      const bool sideA = onInside(a.value[k]);
      if (sideA != onInside(b.value[k])) {
        roots.push_back(refineRoot(k, a, b).t);
        continue;
      }
      const bool turnsBack =
          sideA ? (a.rate[k] < 0 && b.rate[k] > 0) : (a.rate[k] > 0 && b.rate[k] < 0);
      if (!turnsBack) continue;
      if (const std::optional<Sample> split = grazingSplit(k, a, b)) {
        roots.push_back(refineRoot(k, a, *split).t);
        roots.push_back(refineRoot(k, *split, b).t);
      }
    }
    std::sort(roots.begin(), roots.end());
    return roots;
  }
};

// The windows as they are opened and closed along the search.
struct WindowTrack {
  std::vector<SectorWindow>& windows;
  bool open = false;
  double openedAt = 0;

  void mark(double t, bool inside) {
    if (inside && !open) {
      open = true;
      openedAt = t;
    } else if (!inside && open) {
      open = false;
      if (t > openedAt) windows.push_back({openedAt, t});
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
  WindowTrack track{search.windows};
  search.searchedTo = start;

  Sample a = finder.sample(start);
  if (!a.ok()) {
    search.end = searchEndOf(a.object.status);
    search.endTime = start;
    return search;
  }
  track.mark(start, finder.bounds.inside(a));
  // Marks the status from a moment on; false (and the search stops there)
  // when a window would open, or has closed, after `end`.
  const auto mark = [&](double t, bool inside) {
    if (t > end && inside != track.open) {
      if (!inside) track.mark(t, false);
      search.searchedTo = t;
      return false;
    }
    track.mark(t, inside);
    return true;
  };
  const auto markSample = [&](double t, const Sample& s) {
    return !s.ok() || mark(t, finder.bounds.inside(s));
  };

  // The step from a to b: the inside status between the moments where a
  // bound changes sign; outside throughout when the object is `unseen`.
  const auto searchStep = [&](const Sample& from, const Sample& to, bool unseen) {
    if (unseen || !finder.bounds.stepMayBeInside(from, to)) return mark(from.t, false);
    double previous = from.t;
    for (const double root : finder.rootsIn(from, to)) {
      if (root <= previous || root >= to.t) continue;
      if (!markSample(previous, finder.sample(0.5 * (previous + root)))) return false;
      if (!markSample(root, finder.sample(root))) return false;
      previous = root;
    }
    if (previous > from.t) return markSample(previous, finder.sample(0.5 * (previous + to.t)));
    return mark(from.t, finder.bounds.inside(from));
  };

  while (true) {
    const double until = track.open ? limit : end;
    if (!(a.t < until)) break;
    // Out of sight the step may be longer than the bounds' own.
    const double step = finder.bounds.stepAfter(a);
    const double unseenFor = track.open ? 0 : finder.unseenFor(a);
    const bool unseen = unseenFor > step;
    const Sample b = finder.sample(std::min(a.t + std::max(step, unseenFor), until));
    if (!b.ok()) {
      // The model gave up within the step: find the moment to a second and
      // search up to the last state it gave.
      const ModelEnd<Sample> gaveUp = modelEndBetween(
          a, b, [&](double t) { return finder.sample(t); }, END_TOLERANCE);
      if (searchStep(a, gaveUp.good, unseen)) {
        track.mark(gaveUp.good.t, false);
        search.searchedTo = gaveUp.good.t;
      }
      search.end = searchEndOf(gaveUp.why);
      search.endTime = gaveUp.bad;
      return search;
    }
    if (!searchStep(a, b, unseen) || !markSample(b.t, b)) return search;
    a = b;
  }
  track.mark(a.t, false);
  search.searchedTo = a.t;
  return search;
}

}  // namespace korvel::passes
