#include "passes/search/sector/sector_finder.h"

#include <algorithm>
#include <cmath>

#include "passes/search/common/grazing_split.h"
#include "passes/search/plane/plane_step_bound.h"

namespace korvel::passes {

namespace {

constexpr double ROOT_TOLERANCE = 0.01;  // seconds
constexpr int MAX_ITERATIONS = 100;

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

}  // namespace

SectorFinder::SectorFinder(const StateFunction& f, const SectorScene& s)
    : stateAt(f),
      bounds(s),
      transmitterSight(sightConeOf(s.transmitter, s.sector.elevationFrom)),
      observerSight(sightConeOf(s.observer, s.minimumElevation)) {}

// Its geocentric angle beyond the widest one seen, over the fastest its
// direction can turn; or its phase along its orbit away from the site's.
double SectorFinder::unseenFor(const BoundSample& s) const {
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

BoundSample SectorFinder::measured(double t, const ObjectState& state) const {
  BoundSample s;
  s.t = t;
  s.object = state;
  if (s.ok()) bounds.measure(s);
  return s;
}

BoundSample SectorFinder::step(double t) {
  ++stepCalls;
  return measured(t, stateAt(t));
}

BoundSample SectorFinder::edge(double t) {
  ++edgeCalls;
  return measured(t, stateAt(t));
}

RootRefinement::RootRefinement(std::size_t k, const BoundSample& lo, const BoundSample& hi)
    : k_(k), lo_(lo), hi_(hi), loSide_(onInside(lo.value[k])) {
  aim(lo.t +
      (hi.t - lo.t) * hermiteRoot(lo.value[k], lo.rate[k], hi.value[k], hi.rate[k], hi.t - lo.t));
}

void RootRefinement::aim(double t) {
  if (!(iteration_ < MAX_ITERATIONS && hi_.t - lo_.t > ROOT_TOLERANCE)) {
    done_ = true;
    return;
  }
  t_ = t > lo_.t && t < hi_.t ? t : 0.5 * (lo_.t + hi_.t);
}

void RootRefinement::take(const BoundSample& s) {
  if (!s.ok()) {
    done_ = true;
    return;
  }
  if (onInside(s.value[k_]) == loSide_) {
    lo_ = s;
  } else {
    hi_ = s;
  }
  ++iteration_;
  // Aim a little past the Newton estimate, so that the next sample closes
  // the bracket from the other side.
  const double newton = s.rate[k_] != 0 ? s.t - s.value[k_] / s.rate[k_] : NAN;
  const double nudge = 0.4 * ROOT_TOLERANCE * (newton > s.t ? 1 : -1);
  aim(newton + nudge);
}

std::vector<SectorRoot> rootsOf(const std::vector<RootRefinement>& refinements) {
  std::vector<SectorRoot> roots;
  roots.reserve(refinements.size());
  for (const RootRefinement& r : refinements) roots.push_back(r.root());
  std::sort(roots.begin(), roots.end(),
            [](const SectorRoot& x, const SectorRoot& y) { return x.at.t < y.at.t; });
  return roots;
}

// Two samples on one side of bound k with the bound turning back toward
// zero between them: the sample past zero between the two roots, if the
// turn reaches it.
std::optional<BoundSample> SectorFinder::grazingSplit(std::size_t k, const BoundSample& lo,
                                                      const BoundSample& hi) {
  return passes::grazingSplit(
      lo, hi, [k](const BoundSample& s) { return s.value[k]; },
      [k](const BoundSample& s) { return s.rate[k]; }, onInside,
      [this](double t) { return edge(t); }, ROOT_TOLERANCE, MAX_ITERATIONS);
}

std::vector<SectorRoot> SectorFinder::rootsIn(const BoundSample& a, const BoundSample& b,
                                              bool proven) {
  std::vector<RootRefinement> refinements = refinementsIn(a, b, proven);
  for (RootRefinement& r : refinements)
    while (!r.done()) r.take(edge(r.next()));
  return rootsOf(refinements);
}

std::vector<RootRefinement> SectorFinder::refinementsIn(const BoundSample& a, const BoundSample& b,
                                                        bool proven) {
  std::vector<RootRefinement> refinements;
  for (std::size_t k = 0; k < BOUNDS; ++k) {
    if (!bounds.active[k]) continue;
    const bool sideA = onInside(a.value[k]);
    if (sideA != onInside(b.value[k])) {
      refinements.emplace_back(k, a, b);
      continue;
    }
    if (proven) continue;
    const bool turnsBack =
        sideA ? (a.rate[k] < 0 && b.rate[k] > 0) : (a.rate[k] > 0 && b.rate[k] < 0);
    if (!turnsBack) continue;
    if (const std::optional<BoundSample> split = grazingSplit(k, a, b)) {
      refinements.emplace_back(k, a, *split);
      refinements.emplace_back(k, *split, b);
    }
  }
  return refinements;
}

}  // namespace korvel::passes
