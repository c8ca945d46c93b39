#include "passes/search/plane/plane_walker.h"

#include <algorithm>
#include <cmath>

#include "passes/search/common/angle_below.h"
#include "passes/search/common/grazing_split.h"
#include "passes/search/common/model_end.h"

namespace korvel::passes {

namespace {

constexpr double ROOT_TOLERANCE = 1e-3;  // seconds
constexpr double END_TOLERANCE = 1;      // seconds, for the moment a model gives up
constexpr int MAX_ITERATIONS = 100;
// A sight cone's widest angle is kept for apogees up to this much below
// the one it was taken for, which is this much above the one asked.
constexpr double APOGEE_ROUNDING = 1e-3;  // relative

bool onPositiveSide(double distance) { return distance >= 0; }

}  // namespace

PlaneWalker::PlaneWalker(const SiteFrame& transmitter, const PlaneGeometry& plane, double start,
                         double end, const SightCone* observer, const StateFunction& at)
    : site_(transmitter),
      plane_(plane),
      observerSight_(observer),
      at_(at),
      normal_(horizontalDirection(transmitter, plane.azimuth - 90)),
      beamAxis_(horizontalDirection(transmitter, plane.azimuth)),
      bound_(transmitter.position, normal_),
      transmitterSight_(sightConeOf(transmitter, plane.minimumElevation)),
      start_(start),
      end_(end),
      want_(start) {
  sights_[0].cone = &transmitterSight_;
  sights_[1].cone = observer;
}

PlaneWalker::Sample PlaneWalker::sampleOf(double t, const ObjectState& state) const {
  Sample s;
  s.t = t;
  s.object = state;
  if (s.ok()) {
    s.distance = dot(normal_, s.object.state.position - site_.position);
    s.rate = dot(normal_, s.object.state.velocity);
  }
  return s;
}

void PlaneWalker::record(const Sample& s) {
  const Look look = lookFrom(site_, s.object.state);
  if (!(look.elevation > plane_.minimumElevation)) return;
  const bool alongAxis = dot(beamAxis_, s.object.state.position - site_.position) >= 0;
  double beam = alongAxis ? plane_.azimuth : plane_.azimuth + 180;
  if (beam >= 360) beam -= 360;
  search_.crossings.push_back({s.t, beam, s.object.state, look});
}

void PlaneWalker::take(const ObjectState& state) {
  const Sample s = sampleOf(want_, state);
  if (refining_) {
    refine(s);
    if (!refining_) afterStep();
    return;
  }
  if (phase_ == Phase::First) {
    if (!s.ok()) {
      search_.end = searchEndOf(s.object.status);
      search_.endTime = start_;
      phase_ = Phase::Done;
      return;
    }
    a_ = s;
    return advance();
  }
  if (!s.ok()) {
    // The model gave up within the step: find the moment to a second and
    // search up to the last state it gave.
    const ModelEnd<Sample> gaveUp = modelEndBetween(
        a_, s, [this](double t) { return sampleAt(t); }, END_TOLERANCE);
    search_.end = searchEndOf(gaveUp.why);
    search_.endTime = gaveUp.bad;
    finishing_ = true;
    Sample good = gaveUp.good;
    searchStep(a_, good);
  } else {
    // The new sample stays the last one, with the angles its step took.
    Sample a = a_;
    a_ = s;
    searchStep(a, a_);
  }
  if (!refining_) afterStep();
}

void PlaneWalker::afterStep() {
  if (finishing_) {
    phase_ = Phase::Done;
    return;
  }
  advance();
}

void PlaneWalker::advance() {
  if (!(a_.t < end_)) {
    phase_ = Phase::Done;
    return;
  }
  step_ = bound_.after(a_.object.state, a_.distance, a_.rate);
  want_ = std::min(a_.t + step_.seconds, end_);
  phase_ = Phase::Coarse;
}

// False when the object stands below the cone's cut all through [from,
// to] in the step: its angle from the site, which turns at most at the
// step's rate from either end, stays beyond the widest angle seen above
// the cut. The angles are taken from below, and those of a sample kept for
// the next step; the widest angle is kept for apogees near the one it was
// taken for.
bool PlaneWalker::mayBeSeen(std::size_t which, Sample& a, Sample& b, double from, double to) {
  Sight& sight = sights_[which];
  const SightCone& cone = *sight.cone;
  for (Sample* s : {&a, &b})
    if (std::isnan(s->angles[which]))
      s->angles[which] = angleBelow(cone.direction, s->object.state.position);
  const double fromA = a.angles[which], fromB = b.angles[which];
  // The angle is at least the larger of fromA - rate (t - a.t) and
  // fromB - rate (b.t - t), least where the two meet.
  const double meet = std::clamp(0.5 * (a.t + b.t + (fromA - fromB) / step_.turnRate), from, to);
  const double nearest =
      std::max(fromA - step_.turnRate * (meet - a.t), fromB - step_.turnRate * (b.t - meet));
  // The widest angle grows with the apogee.
  if (!(step_.apogee <= sight.apogee && step_.apogee * (1 + 2 * APOGEE_ROUNDING) > sight.apogee)) {
    sight.apogee = step_.apogee * (1 + APOGEE_ROUNDING);
    sight.widest = widestAngle(cone, sight.apogee);
  }
  return nearest < sight.widest;
}

// A proven step holds at most one crossing; any other may hold a grazing
// pair, searched at once: two samples on one side with the distance
// turning back toward the plane between them, split by the sample past the
// plane between the two crossings if the turn reaches it.
void PlaneWalker::searchStep(Sample& a, Sample& b) {
  if (onPositiveSide(a.distance) != onPositiveSide(b.distance)) {
    const double from = std::max(a.t, a.t + step_.rootFrom);
    const double to = std::min(b.t, a.t + step_.rootTo);
    // The observer's cut first: over the fence's catalogue day from 39 N
    // 76.5 W it alone turns away 68 % of the crossings, the transmitter's
    // 63 %, the two together 69.6 %.
    if ((!observerSight_ || mayBeSeen(1, a, b, from, to)) && mayBeSeen(0, a, b, from, to))
      return startRefinement(a, b, from, to);
    ++search_.planeCrossings;
    return;
  }
  if (step_.proven) return;
  const bool turnsBack =
      onPositiveSide(a.distance) ? (a.rate < 0 && b.rate > 0) : (a.rate > 0 && b.rate < 0);
  if (!turnsBack) return;
  const std::optional<Sample> split = grazingSplit(
      a, b, [](const Sample& s) { return s.distance; }, [](const Sample& s) { return s.rate; },
      onPositiveSide, [this](double t) { return sampleAt(t); }, ROOT_TOLERANCE, MAX_ITERATIONS);
  if (split) {
    refineNow(a, *split, a.t, split->t);
    refineNow(*split, b, split->t, b.t);
  }
}

void PlaneWalker::refineNow(const Sample& lo, const Sample& hi, double from, double to) {
  startRefinement(lo, hi, from, to);
  while (refining_) refine(sampleAt(want_));
}

// The crossing between two samples on opposite sides: Newton's method on
// the distance with its rate, kept inside the bracket by bisection.
// `from` and `to` bound where the crossing lies; the first guess is
// Newton's from the low end when they narrow the bracket, the secant's
// otherwise.
void PlaneWalker::startRefinement(const Sample& lo, const Sample& hi, double from, double to) {
  ++search_.planeCrossings;
  double t = lo.t - lo.distance * (hi.t - lo.t) / (hi.distance - lo.distance);
  if (to < hi.t && lo.rate != 0) t = std::clamp(lo.t - lo.distance / lo.rate, from, to);
  if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
  refinement_ = Refinement{lo, hi, std::nullopt, std::nullopt, 0};
  refining_ = true;
  want_ = t;
}

void PlaneWalker::refine(const Sample& s) {
  Refinement& r = refinement_;
  refining_ = false;
  if (r.fallback) return record(s.ok() ? s : *r.fallback);
  if (!s.ok()) return;
  if (s.distance == 0) return record(s);
  if (onPositiveSide(s.distance) == onPositiveSide(r.lo.distance)) {
    r.lo = s;
  } else {
    r.hi = s;
  }
  // The model's rate first, then the secant of the last two samples: a
  // deep-space model's velocity may part from the rate of its positions,
  // which would slow Newton's method near the root.
  double rate = s.rate;
  if (r.previous && r.previous->t != s.t && r.previous->distance != s.distance)
    rate = (s.distance - r.previous->distance) / (s.t - r.previous->t);
  r.previous = s;
  const double newton = rate != 0 ? s.t - s.distance / rate : NAN;
  refining_ = true;
  if (std::fabs(newton - s.t) < ROOT_TOLERANCE) {
    if (newton == s.t) {
      refining_ = false;
      return record(s);
    }
    // One last sample at the root, or this one if the model fails there.
    r.fallback = s;
    want_ = std::clamp(newton, r.lo.t, r.hi.t);
    return;
  }
  const double next = newton > r.lo.t && newton < r.hi.t ? newton : 0.5 * (r.lo.t + r.hi.t);
  if (r.hi.t - r.lo.t < ROOT_TOLERANCE) {
    r.fallback = s;
    want_ = next;
    return;
  }
  if (++r.iteration >= MAX_ITERATIONS) {
    refining_ = false;
    return;
  }
  want_ = next;
}

}  // namespace korvel::passes
