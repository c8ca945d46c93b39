#include "passes/search/plane/plane_step_bound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "passes/search/common/angle_below.h"
#include "passes/search/common/margined_orbit.h"
#include "passes/search/common/motion_margins.h"

namespace korvel::passes {

namespace {

using namespace margins;

constexpr double MIN_STEP = 5;               // seconds
constexpr double INCLINATION_MARGIN = 0.02;  // radians
const double SIN_INCLINATION_MARGIN = std::sin(INCLINATION_MARGIN);
const double COS_INCLINATION_MARGIN = std::cos(INCLINATION_MARGIN);

// Longest steps tried with a speed bound from the sample's own speed.
constexpr std::array<double, 4> CAPS = {3600, 1800, 900, 450};

struct Orbit {
  double rateSlack = 0;            // km/s, off the model's rates
  double perigee = 0, apogee = 0;  // km from the centre, with margins
  double fastest = 0;              // km/s, inertial, with margin
  double height = 0;               // km, the largest distance from the equator's plane
};

bool osculating(const EarthFixedState& s, Orbit& o) {
  MarginedOrbit m;
  if (!marginedOrbit(s, m)) return false;
  const Vector3& h = m.momentum;
  const double h2 = dot(h, h);
  if (!(h2 > 0)) return false;
  o.rateSlack = m.rateSlack;
  o.perigee = m.perigee;
  o.apogee = m.apogee;
  o.fastest = m.fastest;
  // The largest sine of an inclination within the margin of the
  // osculating one: 1 when the margin reaches a right angle.
  const double size = std::sqrt(h2);
  const double cosine = std::fabs(h[2]) / size;
  const double sine = std::sqrt(h[0] * h[0] + h[1] * h[1]) / size;
  const double widest = cosine < SIN_INCLINATION_MARGIN
                            ? 1
                            : sine * COS_INCLINATION_MARGIN + cosine * SIN_INCLINATION_MARGIN;
  o.height = o.apogee * std::clamp(widest, 0.0, 1.0);
  return true;
}

// The longest time from `distance` (km, its size) moving away from the
// plane at `away` (km/s, negative toward it) in which the distance cannot
// reach zero when its second derivative is at most k (|d| + e) in size;
// and in which it cannot when that derivative is at most `a`.
double unreachable(double distance, double away, double k, double e, double a) {
  double best = (away + std::sqrt(away * away + 2 * a * distance)) / a;
  if (k > 0) {
    // D = |d| + e has D'' >= -k D: it stays above the harmonic solution
    // with its start, A cos(w t - phase), which reaches e no earlier than
    // at w t = phase + acos(e / A). The sum of the two angles is taken at
    // once from its cosine and sine, both products of the parts' own, and
    // from below.
    const double w = std::sqrt(k);
    const double start = distance + e, turn = away / w;
    const double square = start * start + turn * turn;
    const double rest = std::sqrt(std::max(0.0, square - e * e));  // A sin(acos(e / A))
    const double angle = atan2Below(turn * e + start * rest, start * e - turn * rest);
    best = std::max(best, angle / w);
  }
  return best;
}

}  // namespace

bool directionReach(const EarthFixedState& state, DirectionReach& reach) {
  Orbit o;
  if (!osculating(state, o)) return false;
  reach.turnRate = (o.fastest + OMEGA * o.apogee) / o.perigee;
  reach.apogee = o.apogee;
  return true;
}

PlaneStepBound::PlaneStepBound(const Vector3& site, const Vector3& normal)
    : offset_(std::fabs(dot(site, normal))),
      axial_(std::fabs(normal[2])),
      equatorial_(std::sqrt(std::max(0.0, 1 - normal[2] * normal[2]))) {}

PlaneStep PlaneStepBound::after(const EarthFixedState& state, double distance, double rate) const {
  Orbit o;
  if (!osculating(state, o)) return {MIN_STEP, false};
  // The Earth-fixed acceleration across the plane: the centre's attraction
  // less the centrifugal one, k(r) r along the radius, the centrifugal's
  // part along the axis, the other forces and the Coriolis term.
  const auto spring = [](double r) { return std::fabs(MU / (r * r * r) - OMEGA * OMEGA); };
  const double k = std::max(spring(o.perigee), spring(o.apogee));
  const double others = OTHER_FORCES * MU / (o.perigee * o.perigee) + TIDES * o.apogee;
  const double fixedForcing = OMEGA * OMEGA * o.height * axial_ + others;
  const double pull = std::max(spring(o.perigee) * o.perigee, spring(o.apogee) * o.apogee) +
                      OMEGA * OMEGA * o.height + others;
  const double size = std::fabs(distance);
  const double away = (distance >= 0 ? rate : -rate) - RATE_MARGIN * std::fabs(rate) - o.rateSlack;
  const double across = std::max(0.0, std::fabs(rate) * (1 - RATE_MARGIN) - o.rateSlack);
  const double speed = norm(state.velocity) + o.rateSlack;

  // The step for a bound `fastest` on the Earth-fixed speed over it, the
  // longest of three kinds: the distance cannot turn back; it cannot reach
  // zero; or it must cross zero soon, crosses fast, and cannot come back
  // before the step ends (the crossing then lies in a known window).
  const auto stepFor = [&](double fastest) {
    const double forcing = fixedForcing + 2 * OMEGA * equatorial_ * fastest;
    const double a = k * (o.apogee + 2 * offset_) + forcing;
    const double e = offset_ + (k > 0 ? forcing / k : 0);
    // While the distance grows at most at `fastest`, its rate changes at
    // most by the integral of k (|d| + offset) + forcing.
    const double p = 0.5 * k * fastest, q = k * (size + offset_) + forcing;
    const double turning = p > 0 ? (std::sqrt(q * q + 4 * p * across) - q) / (2 * p) : across / q;
    PlaneStep best{std::max(across / a, turning), true};
    best.rootTo = best.seconds;
    const double unreached = unreachable(size, away, k, e, a);
    if (unreached > best.seconds) best = {unreached, true, 0, unreached};
    // While the distance shrinks it stays below its start, and its second
    // derivative below q: it shrinks at least at `across` - q t (the
    // smallest the rate can be), reaching zero by `latest` at `crossing` or
    // faster.
    if (away < 0 && across * across > 2 * q * size) {
      const double crossing = std::sqrt(across * across - 2 * q * size);
      const double latest = (across - crossing) / q;
      const double through = unreached + unreachable(0, crossing, k, e, a);
      if (through > best.seconds) best = {through, true, unreached, latest};
    }
    return best;
  };
  PlaneStep step = stepFor(o.fastest + OMEGA * o.apogee);
  for (const double cap : CAPS) {
    // A step capped at `cap` cannot be longer; the caps fall.
    if (!(cap > step.seconds)) break;
    // Over at most `cap` the speed grows by at most the pull and Coriolis.
    const double fastest = (speed + pull * cap) / (1 - 2 * OMEGA * cap);
    if (!(fastest < o.fastest + OMEGA * o.apogee)) continue;
    PlaneStep capped = stepFor(fastest);
    capped.seconds = std::min(cap, capped.seconds);
    if (capped.seconds > step.seconds) step = capped;
  }
  step.turnRate = (o.fastest + OMEGA * o.apogee) / o.perigee;
  step.apogee = o.apogee;
  if (!(step.seconds >= MIN_STEP)) {
    step.seconds = MIN_STEP;
    step.proven = false;
    step.rootFrom = 0;
    step.rootTo = INFINITY;
  }
  return step;
}

}  // namespace korvel::passes
