#include "passes/search/sector/sector_bounds.h"

#include <algorithm>
#include <cmath>

#include "passes/search/common/margined_orbit.h"
#include "passes/search/common/motion_margins.h"

namespace korvel::passes {

namespace {

using namespace margins;

constexpr double MIN_STEP = 0.5;       // seconds
constexpr double MAX_STEP = 4 * 3600;  // seconds
constexpr double UNBOUND_STEP = 10;    // seconds, for a state without a closed orbit
constexpr double LADDER_FACTOR = 2;
constexpr int MAX_RUNGS = 16;
constexpr double SMALLEST_RANGE = 1;  // km

// Over the next hour or so: how fast the object can move and accelerate
// in the Earth-fixed frame, and how near the centre it can come.
struct Motion {
  double speed = 0;                // km/s
  double acceleration = 0;         // km/s^2
  double perigee = 0, apogee = 0;  // km
  double rest = 0;                 // km/s^2, every term but the attraction
  double rateSlack = 0;            // km/s, off the model's rates
};

bool motionOf(const EarthFixedState& s, Motion& m) {
  MarginedOrbit o;
  if (!marginedOrbit(s, o)) return false;
  m.rateSlack = o.rateSlack;
  m.perigee = o.perigee;
  m.apogee = o.apogee;
  const double apogee = m.apogee;
  const double fastest = o.fastest;
  m.speed = fastest + OMEGA * apogee;
  // The attraction and the other forces, the Coriolis and the centrifugal
  // terms of the turning frame.
  m.rest = MU / (m.perigee * m.perigee) * OTHER_FORCES + TIDES * apogee + 2 * OMEGA * m.speed +
           OMEGA * OMEGA * apogee;
  m.acceleration = MU / (m.perigee * m.perigee) + m.rest;
  return std::isfinite(m.speed) && std::isfinite(m.acceleration);
}

// An interval of second derivatives, km/s^2.
struct Curve {
  double low = 0, high = 0;
};

// The Earth's attraction along a unit direction, for a position whose
// component along it lies in [low, high] km and whose distance from the
// centre lies within the orbit's.
Curve attraction(double low, double high, double kLow, double kHigh) {
  const double a = kLow * low, b = kLow * high, c = kHigh * low, d = kHigh * high;
  return {-std::max({a, b, c, d}), -std::min({a, b, c, d})};
}

// For a signed value `x` moving at `rate`, known within `slack`, whose
// second derivative stays within `curve`: how long it provably keeps its
// sign, and how long it provably keeps moving one way.
struct Reach {
  double unreached = 0, monotone = 0;
};

Reach reachOf(double x, double rate, double slack, const Curve& curve) {
  Reach r;
  r.unreached = onInside(x) ? firstZero(x, -(rate - slack), -curve.low)
                            : firstZero(-x, rate + slack, curve.high);
  if (rate - slack > 0) {
    r.monotone = curve.low < 0 ? (rate - slack) / -curve.low : INFINITY;
  } else if (rate + slack < 0) {
    r.monotone = curve.high > 0 ? -(rate + slack) / curve.high : INFINITY;
  }
  return r;
}

}  // namespace

double firstZero(double size, double fall, double pull) {
  const double disc = fall * fall + 2 * pull * size;
  if (disc < 0) return INFINITY;
  const double denominator = fall + std::sqrt(disc);
  return denominator > 0 ? 2 * size / denominator : INFINITY;
}

SectorBounds::SectorBounds(const SectorScene& s) : scene(s) {
  span = azimuthSpan(s.sector);
  // The side clockwise of the first azimuth, and the side anticlockwise of
  // the last one.
  fromNormal = horizontalDirection(s.transmitter, s.sector.azimuthFrom + 90);
  toNormal = horizontalDirection(s.transmitter, s.sector.azimuthTo - 90);
  active = {true, true, span < 360, span < 360 && span != 180, true};
  sineFrom = std::sin(toRadians(s.sector.elevationFrom));
  sineTo = std::sin(toRadians(s.sector.elevationTo));
  sineCut = std::sin(toRadians(s.minimumElevation));
  transmitterRadius = norm(s.transmitter.position);
  observerRadius = norm(s.observer.position);
  offset = {dot(s.transmitter.up, s.transmitter.position), 0,
            dot(fromNormal, s.transmitter.position), dot(toNormal, s.transmitter.position),
            dot(s.observer.up, s.observer.position)};
}

void SectorBounds::measure(BoundSample& s) const {
  const EarthFixedState& state = s.object.state;
  const Vector3& v = state.velocity;
  const Vector3 d = state.position - scene.transmitter.position;
  const Vector3 o = state.position - scene.observer.position;
  const double range = norm(d), observerRange = norm(o);
  const double up = dot(d, scene.transmitter.up), upRate = dot(v, scene.transmitter.up);
  const double rangeRate = range > 0 ? dot(d, v) / range : 0;
  const double observerRangeRate = observerRange > 0 ? dot(o, v) / observerRange : 0;
  s.value = {up - sineFrom * range, sineTo * range - up, dot(fromNormal, d), dot(toNormal, d),
             dot(o, scene.observer.up) - sineCut * observerRange};
  s.rate = {upRate - sineFrom * rangeRate, sineTo * rangeRate - upRate, dot(fromNormal, v),
            dot(toNormal, v), dot(v, scene.observer.up) - sineCut * observerRangeRate};
}

bool SectorBounds::insideOf(const std::array<bool, BOUNDS>& sides) const {
  // A half circle has one edge plane: its other bound is the same one.
  const bool from = sides[AZIMUTH_FROM], to = active[AZIMUTH_TO] ? sides[AZIMUTH_TO] : from;
  bool azimuth = true;
  if (span < 360) azimuth = span <= 180 ? from && to : from || to;
  return sides[ELEVATION_LOW] && sides[ELEVATION_HIGH] && azimuth && sides[OBSERVER];
}

bool SectorBounds::inside(const BoundSample& s) const {
  std::array<bool, BOUNDS> sides{};
  for (std::size_t k = 0; k < BOUNDS; ++k) sides[k] = onInside(s.value[k]);
  return insideOf(sides) && s.value[OBSERVER] > 0;
}

bool SectorBounds::mayBeInside(const BoundSample& a, const BoundSample& b) const {
  std::array<bool, BOUNDS> sides{};
  for (std::size_t k = 0; k < BOUNDS; ++k) sides[k] = onInside(a.value[k]) || onInside(b.value[k]);
  return insideOf(sides);
}

SectorStep SectorBounds::stepAfter(const BoundSample& s, double floor, double hint) const {
  Motion m;
  if (!motionOf(s.object.state, m)) return {UNBOUND_STEP, false, false};
  const Vector3& p = s.object.state.position;
  const Vector3 d = p - scene.transmitter.position, o = p - scene.observer.position;
  const double range = norm(d), observerRange = norm(o);
  const double height = dot(d, scene.transmitter.up), observerHeight = dot(o, scene.observer.up);
  const double kLow = MU / (m.apogee * m.apogee * m.apogee);
  const double kHigh = MU / (m.perigee * m.perigee * m.perigee);
  const std::array<double, BOUNDS> sines = {sineFrom, sineTo, 0, 0, sineCut};
  // Over t seconds: the bounds' second derivatives. Along a direction the
  // acceleration is the attraction there within the other terms; a cone's
  // value is the height less the sine times the range, whose second
  // derivative lies within the acceleration and the speed squared over the
  // least range above it.
  const double speed = norm(s.object.state.velocity) + m.rateSlack;
  const double pull = MU / (m.perigee * m.perigee);
  // Over t seconds: the fastest the object can move, from its speed and
  // the largest acceleration, or its orbit's; the terms beside the
  // attraction with it.
  const auto fastest = [&](double t) { return std::min(m.speed, speed + m.acceleration * t); };
  const auto rest = [&](double t) { return m.rest - 2 * OMEGA * (m.speed - fastest(t)); };
  // The interval a value moving at `rate` reaches in t seconds.
  const auto spread = [&](double x, double rate, double t) {
    const double drift = rate * t, curve = 0.5 * m.acceleration * t * t + m.rateSlack * t;
    const double most = fastest(t) * t;
    return Curve{std::max(x - most, x + std::min(0.0, drift) - curve),
                 std::min(x + most, x + std::max(0.0, drift) + curve)};
  };
  const auto curveOf = [&](std::size_t k, double t) {
    const double others = rest(t), v = fastest(t);
    if (k == AZIMUTH_FROM || k == AZIMUTH_TO) {
      const Curve x = spread(s.value[k] + offset[k], s.rate[k], t);
      const Curve g = attraction(x.low, x.high, kLow, kHigh);
      return Curve{g.low - others, g.high + others};
    }
    const bool observer = k == OBSERVER;
    const double h = (observer ? observerHeight : height) + offset[observer ? OBSERVER : 0];
    const Vector3& up = observer ? scene.observer.up : scene.transmitter.up;
    const Curve hs = spread(h, dot(s.object.state.velocity, up), t);
    const double least = std::max({SMALLEST_RANGE, (observer ? observerRange : range) - v * t,
                                   m.perigee - (observer ? observerRadius : transmitterRadius)});
    const Curve g = attraction(hs.low, hs.high, kLow, kHigh);
    const double sine = sines[k];
    const double rangeLow = -(pull + others), rangeHigh = v * v / least + pull + others;
    const Curve c = sine >= 0 ? Curve{-sine * rangeHigh, -sine * rangeLow}
                              : Curve{-sine * rangeLow, -sine * rangeHigh};
    const Curve z{g.low - others + c.low, g.high + others + c.high};
    return k == ELEVATION_HIGH ? Curve{-z.high, -z.low} : z;
  };
  const auto within = [&](double t) {
    std::array<Reach, BOUNDS> reach{};
    std::array<bool, BOUNDS> known{};
    const auto reachFor = [&](std::size_t k) {
      const double slack =
          RATE_MARGIN * std::fabs(s.rate[k]) + m.rateSlack * (1 + std::fabs(sines[k]));
      known[k] = true;
      return reach[k] = reachOf(s.value[k], s.rate[k], slack, curveOf(k, t));
    };
    // A bound that alone keeps the object out for the whole step settles it.
    for (std::size_t k = 0; k < BOUNDS; ++k) {
      const bool alone = k != AZIMUTH_FROM && k != AZIMUTH_TO;
      if (active[k] && !onInside(s.value[k]) && (alone || span <= 180) &&
          reachFor(k).unreached >= t)
        return SectorStep{t, true, true};
    }
    for (std::size_t k = 0; k < BOUNDS; ++k)
      if (active[k] && !known[k]) reachFor(k);
    // Every bound changes sign at most once; or one keeps the object out.
    double single = INFINITY, out = 0;
    for (std::size_t k = 0; k < BOUNDS; ++k) {
      if (!active[k]) continue;
      single = std::min(single, std::max(reach[k].unreached, reach[k].monotone));
      const bool alone = k != AZIMUTH_FROM && k != AZIMUTH_TO;
      if (!onInside(s.value[k]) && (alone || span <= 180)) out = std::max(out, reach[k].unreached);
    }
    if (span > 180 && span < 360 && !onInside(s.value[AZIMUTH_FROM]) &&
        !onInside(s.value[AZIMUTH_TO]))
      out = std::max(out, std::min(reach[AZIMUTH_FROM].unreached, reach[AZIMUTH_TO].unreached));
    const bool outside = out > single;
    return SectorStep{std::min(t, outside ? out : single), true, outside};
  };
  // The bounds tighten as the step shortens: a ladder of tries from the
  // hint, up while a try holds whole and down while it falls short by more
  // than a rung (never below `floor`).
  SectorStep best{0, false, false};
  const double shortest = std::max(MIN_STEP, floor);
  double t = std::clamp(hint, shortest, MAX_STEP);
  double longer = INFINITY;  // the shortest try that fell short
  for (int rung = 0; rung < MAX_RUNGS; ++rung) {
    const SectorStep step = within(t);
    if (step.seconds > best.seconds) best = step;
    if (step.seconds >= t) {
      if (t >= MAX_STEP || LADDER_FACTOR * t >= longer) break;
      t = std::min(MAX_STEP, LADDER_FACTOR * t);
    } else {
      longer = t;
      if (best.seconds >= t / LADDER_FACTOR || t / LADDER_FACTOR < shortest) break;
      t /= LADDER_FACTOR;
    }
  }
  if (!(best.seconds >= MIN_STEP)) return {MIN_STEP, false, false};
  return best;
}

}  // namespace korvel::passes
