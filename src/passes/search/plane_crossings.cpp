#include "passes/search/plane_crossings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "passes/search/grazing_split.h"
#include "passes/search/model_end.h"
#include "passes/search/plane_step_bound.h"

namespace korvel::passes {

namespace {

constexpr double ROOT_TOLERANCE = 1e-3;  // seconds
constexpr double END_TOLERANCE = 1;      // seconds, for the moment a model gives up
constexpr int MAX_ITERATIONS = 100;

bool onPositiveSide(double distance) { return distance >= 0; }

struct Sample {
  double t = 0;
  ObjectState object;
  double distance = 0;  // km from the plane, signed
  double rate = 0;      // km/s
  bool ok() const { return object.status == StateStatus::Ok; }
};

struct Finder {
  const StateFunction& stateAt;
  const SiteFrame& site;
  const PlaneGeometry& plane;
  Vector3 normal{};
  Vector3 beamAxis{};
  std::vector<PlaneCrossing>& found;
  std::size_t& planeCrossings;
  PlaneStepBound bound;
  SightCone transmitterSight;
  const SightCone* observerSight;

  Sample sample(double t) const {
    Sample s;
    s.t = t;
    s.object = stateAt(t);
    if (s.ok()) {
      s.distance = dot(normal, s.object.state.position - site.position);
      s.rate = dot(normal, s.object.state.velocity);
    }
    return s;
  }

  PlaneStep stepAfter(const Sample& s) const {
    return bound.after(s.object.state, s.distance, s.rate);
  }

  void record(const Sample& s) const {
    const Look look = lookFrom(site, s.object.state);
    if (!(look.elevation > plane.minimumElevation)) return;
    const bool alongAxis = dot(beamAxis, s.object.state.position - site.position) >= 0;
    double beam = alongAxis ? plane.azimuth : plane.azimuth + 180;
    if (beam >= 360) beam -= 360;
    found.push_back({s.t, beam, s.object.state, look});
  }

  // The crossing between two samples on opposite sides: Newton's method on
  // the distance with its rate, kept inside the bracket by bisection.
  // `from` and `to` bound where the crossing lies; the first guess is
  // Newton's from the low end when they narrow the bracket, the secant's
  // otherwise.
  void refineCrossing(Sample lo, Sample hi, double from, double to) const {
    ++planeCrossings;
    double t = lo.t - lo.distance * (hi.t - lo.t) / (hi.distance - lo.distance);
    if (to < hi.t && lo.rate != 0) t = std::clamp(lo.t - lo.distance / lo.rate, from, to);
    if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
    std::optional<Sample> previous;
    for (int i = 0; i < MAX_ITERATIONS; ++i) {
      const Sample s = sample(t);
      if (!s.ok()) return;
      if (s.distance == 0) return record(s);
      if (onPositiveSide(s.distance) == onPositiveSide(lo.distance)) {
        lo = s;
      } else {
        hi = s;
      }
      // The model's rate first, then the secant of the last two samples: a
      // deep-space model's velocity may part from the rate of its
      // positions, which would slow Newton's method near the root.
      double rate = s.rate;
      if (previous && previous->t != s.t && previous->distance != s.distance)
        rate = (s.distance - previous->distance) / (s.t - previous->t);
      previous = s;
      const double newton = rate != 0 ? s.t - s.distance / rate : NAN;
      if (std::fabs(newton - s.t) < ROOT_TOLERANCE) {
        if (newton == s.t) return record(s);
        const Sample last = sample(std::clamp(newton, lo.t, hi.t));
        return record(last.ok() ? last : s);
      }
      const double next = newton > lo.t && newton < hi.t ? newton : 0.5 * (lo.t + hi.t);
      if (hi.t - lo.t < ROOT_TOLERANCE) {
        const Sample last = sample(next);
        return record(last.ok() ? last : s);
      }
      t = next;
    }
  }

  // Two samples on one side with the distance turning back toward the plane
  // between them: the sample past the plane between the two crossings, if
  // the turn reaches it.
  std::optional<Sample> grazingSplit(const Sample& lo, const Sample& hi) const {
    return passes::grazingSplit(
        lo, hi, [](const Sample& s) { return s.distance; }, [](const Sample& s) { return s.rate; },
        onPositiveSide, [this](double t) { return sample(t); }, ROOT_TOLERANCE, MAX_ITERATIONS);
  }

  // False when the object stands below the cone's cut all through [from,
  // to] in the step: its angle from the site, which turns at most at the
  // step's rate from either end, stays beyond the widest angle seen above
  // the cut.
  static bool mayBeSeen(const SightCone& cone, const Sample& a, const Sample& b,
                        const PlaneStep& step, double from, double to) {
    const double fromA = angleFrom(cone, a.object.state.position);
    const double fromB = angleFrom(cone, b.object.state.position);
    // The angle is at least the larger of fromA - rate (t - a.t) and
    // fromB - rate (b.t - t), least where the two meet.
    const double meet = std::clamp(0.5 * (a.t + b.t + (fromA - fromB) / step.turnRate), from, to);
    const double nearest =
        std::max(fromA - step.turnRate * (meet - a.t), fromB - step.turnRate * (b.t - meet));
    return nearest < widestAngle(cone, step.apogee);
  }

  // A proven step holds at most one crossing; any other may hold a
  // grazing pair.
  void searchStep(const Sample& a, const Sample& b, const PlaneStep& step) const {
    if (onPositiveSide(a.distance) != onPositiveSide(b.distance)) {
      const double from = std::max(a.t, a.t + step.rootFrom);
      const double to = std::min(b.t, a.t + step.rootTo);
      if (mayBeSeen(transmitterSight, a, b, step, from, to) &&
          (!observerSight || mayBeSeen(*observerSight, a, b, step, from, to)))
        return refineCrossing(a, b, from, to);
      ++planeCrossings;
      return;
    }
    if (step.proven) return;
    const bool turnsBack =
        onPositiveSide(a.distance) ? (a.rate < 0 && b.rate > 0) : (a.rate > 0 && b.rate < 0);
    if (!turnsBack) return;
    if (const std::optional<Sample> split = grazingSplit(a, b)) {
      refineCrossing(a, *split, a.t, split->t);
      refineCrossing(*split, b, split->t, b.t);
    }
  }
};

}  // namespace

PlaneSearch findPlaneCrossings(const StateFunction& stateAt, const SiteFrame& transmitter,
                               const PlaneGeometry& plane, double start, double end,
                               const SightCone* observer) {
  PlaneSearch search;
  const Vector3 normal = horizontalDirection(transmitter, plane.azimuth - 90);
  const Finder finder{stateAt,
                      transmitter,
                      plane,
                      normal,
                      horizontalDirection(transmitter, plane.azimuth),
                      search.crossings,
                      search.planeCrossings,
                      PlaneStepBound(transmitter.position, normal),
                      sightConeOf(transmitter, plane.minimumElevation),
                      observer};

  Sample a = finder.sample(start);
  if (!a.ok()) {
    search.end = searchEndOf(a.object.status);
    search.endTime = start;
    return search;
  }
  while (a.t < end) {
    const PlaneStep step = finder.stepAfter(a);
    Sample b = finder.sample(std::min(a.t + step.seconds, end));
    if (!b.ok()) {
      // The model gave up within the step: find the moment to a second and
      // search up to the last state it gave.
      const ModelEnd<Sample> gaveUp = modelEndBetween(
          a, b, [&](double t) { return finder.sample(t); }, END_TOLERANCE);
      finder.searchStep(a, gaveUp.good, step);
      search.end = searchEndOf(gaveUp.why);
      search.endTime = gaveUp.bad;
      return search;
    }
    finder.searchStep(a, b, step);
    a = b;
  }
  return search;
}

}  // namespace korvel::passes
