// Secular propagation of an element set. Widths and rounding follow the
// rule stated in time_base.cpp: t, the elapsed time, the current mean motion
// and the revolution count are doubles, every other quantity is a float
// assigned once per step from a formula evaluated in double.
#include "orbit/propagation.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "orbit/angles.h"

namespace korvel {

namespace {

using angles::DEG_TO_RAD;
using angles::TWO_PI;

constexpr Double AXIS_CONSTANT = 7.5369793E13;  // a^3 * n^2, km^3 rev^2 / day^2
constexpr Double ONE_THIRD = 0.3333333333333333;
constexpr Double OBLATENESS_RATE = 9.95;    // degrees per day
constexpr Single KEPLER_TOLERANCE = 1E-6F;  // radians
// Newton's method in single precision ends within 8 iterations up to an
// eccentricity of 0.99. Closer to 1 it can wander for a long time before
// it lands (over 1700 iterations seen) or circle forever; the bound lies
// well above every wander seen, and only stops the sets that never end.
constexpr int KEPLER_ITERATION_LIMIT = 10000;

bool finite(Double v) { return std::isfinite(v); }

bool finiteElements(const ElementSet& s) {
  return finite(s.epochDay) && finite(s.inclination) && finite(s.rightAscension) &&
         finite(s.eccentricity) && finite(s.argumentOfPerigee) && finite(s.meanAnomaly) &&
         finite(s.meanMotion) && finite(s.decayRate) && finite(s.epochRevolution);
}

// The elapsed time and the semi-major axis of the current mean motion.
struct CurrentAxis {
  Double dt;  // days since the epoch
  Single a;   // km
};

// Empty when the set has no ellipse at t.
std::optional<CurrentAxis> currentAxis(const ElementSet& set, Double t) {
  if (!finiteElements(set) || !finite(t)) return std::nullopt;
  if (!(std::fabs(static_cast<Double>(set.eccentricity)) < 1)) return std::nullopt;
  const Double dt = t - set.epochDay;
  const Double n = set.meanMotion + 2 * set.decayRate * dt;
  if (!(n > 0)) return std::nullopt;
  const Single a = static_cast<Single>(std::pow(AXIS_CONSTANT / (n * n), ONE_THIRD));
  if (!(a > 0) || !finite(a)) return std::nullopt;
  return CurrentAxis{dt, a};
}

// Terms that every step of a set computes from the same inputs: those of
// the inclination and of the eccentricity, and the oblateness rate of the
// semi-major axis, a float that moves by one step only every several
// minutes. Each is remembered for the exact bits of its last inputs (a -0
// is not a 0), so what is computed from them is what the step would have
// computed itself.
struct InclinationTerms {
  std::uint32_t bits = 0;
  bool valid = false;
  Single si = 0, ci = 0;
};

struct EccentricityTerms {
  std::uint32_t bits = 0;
  bool valid = false;
  Single beta = 0, rootBeta = 0;
};

struct OblatenessTerms {
  std::uint32_t axisBits = 0, betaBits = 0;
  bool valid = false;
  Single k = 0;
};

// The revolutions at the epoch, counted from revolution zero: the epoch
// revolution and the mean anomaly's part of a turn.
struct EpochTerms {
  std::uint32_t anomalyBits = 0, revolutionBits = 0;
  bool valid = false;
  Double revolutions = 0;
};

// The square of the mean motion above which the perigee lies below the
// Earth's radius: K (1 - e)^3 / R^3, a term of the eccentricity alone.
struct ReachedEarthTerms {
  std::uint32_t bits = 0;
  bool valid = false;
  Double limit = 0;
};

thread_local InclinationTerms inclinationTerms;
thread_local EccentricityTerms eccentricityTerms;
thread_local OblatenessTerms oblatenessTerms;
thread_local ReachedEarthTerms reachedEarthTerms;
thread_local EpochTerms epochTerms;

Double epochRevolutions(Single meanAnomaly, Single epochRevolution) {
  EpochTerms& c = epochTerms;
  const auto anomalyBits = std::bit_cast<std::uint32_t>(meanAnomaly);
  const auto revolutionBits = std::bit_cast<std::uint32_t>(epochRevolution);
  if (!c.valid || c.anomalyBits != anomalyBits || c.revolutionBits != revolutionBits) {
    c.revolutions = static_cast<Double>(meanAnomaly) / 360 + epochRevolution;
    c.anomalyBits = anomalyBits;
    c.revolutionBits = revolutionBits;
    c.valid = true;
  }
  return c.revolutions;
}

Double reachedEarthLimit(Single eccentricity) {
  ReachedEarthTerms& c = reachedEarthTerms;
  const auto bits = std::bit_cast<std::uint32_t>(eccentricity);
  if (!c.valid || c.bits != bits) {
    const Double q = 1 - std::fabs(static_cast<Double>(eccentricity));
    c.limit = AXIS_CONSTANT * (q * q * q) / (EARTH_RADIUS * EARTH_RADIUS * EARTH_RADIUS);
    c.bits = bits;
    c.valid = true;
  }
  return c.limit;
}

const InclinationTerms& inclinationTermsOf(Single inclination) {
  InclinationTerms& c = inclinationTerms;
  const auto bits = std::bit_cast<std::uint32_t>(inclination);
  if (!c.valid || c.bits != bits) {
    const Double i0 = inclination;
    c.si = static_cast<Single>(std::sin(i0 * DEG_TO_RAD));
    c.ci = static_cast<Single>(std::cos(i0 * DEG_TO_RAD));
    c.bits = bits;
    c.valid = true;
  }
  return c;
}

const EccentricityTerms& eccentricityTermsOf(Single eccentricity) {
  EccentricityTerms& c = eccentricityTerms;
  const auto bits = std::bit_cast<std::uint32_t>(eccentricity);
  if (!c.valid || c.bits != bits) {
    const Double e = eccentricity;
    c.beta = static_cast<Single>(1 - e * e);
    c.rootBeta = static_cast<Single>(std::sqrt(static_cast<Double>(c.beta)));
    c.bits = bits;
    c.valid = true;
  }
  return c;
}

// The rate of the node's regression and the perigee's advance, degrees per day.
Single oblatenessRate(Single a, Single beta) {
  OblatenessTerms& c = oblatenessTerms;
  const auto axisBits = std::bit_cast<std::uint32_t>(a);
  const auto betaBits = std::bit_cast<std::uint32_t>(beta);
  if (!c.valid || c.axisBits != axisBits || c.betaBits != betaBits) {
    c.k = static_cast<Single>(OBLATENESS_RATE * std::pow(EARTH_RADIUS / a, 3.5) /
                              (static_cast<Double>(beta) * static_cast<Double>(beta)));
    c.axisBits = axisBits;
    c.betaBits = betaBits;
    c.valid = true;
  }
  return c.k;
}

}  // namespace

std::optional<Single> perigeeDistance(const ElementSet& set, Double t) {
  const std::optional<CurrentAxis> axis = currentAxis(set, t);
  if (!axis) return std::nullopt;
  const Double e = std::fabs(static_cast<Double>(set.eccentricity));
  return static_cast<Single>(static_cast<Double>(axis->a) * (1 - e));
}

bool orbitHasReachedEarth(const ElementSet& set, Double t) {
  // a (1 - e) < R, as n^2 > K (1 - e)^3 / R^3 with a^3 = K / n^2: no cube
  // root, since the search asks at every step.
  if (!finiteElements(set) || !finite(t)) return false;
  const Double e = std::fabs(static_cast<Double>(set.eccentricity));
  if (!(e < 1)) return false;
  const Double n = set.meanMotion + 2 * set.decayRate * (t - set.epochDay);
  if (!(n > 0)) return false;
  return n * n > reachedEarthLimit(set.eccentricity);
}

std::optional<InertialPosition> propagateSatellite(const ElementSet& set, Double t) {
  const std::optional<CurrentAxis> axis = currentAxis(set, t);
  if (!axis) return std::nullopt;  // no ellipse
  const Double e = set.eccentricity;
  const Double dt = axis->dt;
  const Single a = axis->a;
  const EccentricityTerms& shape = eccentricityTermsOf(set.eccentricity);
  const Single beta = shape.beta;
  const Single rootBeta = shape.rootBeta;

  // First-order oblateness: the node regresses and the perigee advances.
  const Single k = oblatenessRate(a, beta);
  const InclinationTerms& tilt = inclinationTermsOf(set.inclination);
  const Single si = tilt.si;
  const Single ci = tilt.ci;
  const Double kd = k;
  const Double cid = ci;
  const Single node = static_cast<Single>(set.rightAscension - kd * cid * dt);
  const Single perigee =
      static_cast<Single>(set.argumentOfPerigee + kd * (2.5 * (cid * cid) - 0.5) * dt);

  // Perigee direction P and the in-plane direction Q a quarter turn ahead.
  const Double sO = static_cast<Single>(std::sin(node * DEG_TO_RAD));
  const Double cO = static_cast<Single>(std::cos(node * DEG_TO_RAD));
  const Double sw = static_cast<Single>(std::sin(perigee * DEG_TO_RAD));
  const Double cw = static_cast<Single>(std::cos(perigee * DEG_TO_RAD));
  const Double sid = si;
  const Single px = static_cast<Single>(cw * cO - sw * sO * cid);
  const Single py = static_cast<Single>(cw * sO + sw * cO * cid);
  const Single pz = static_cast<Single>(sw * sid);
  const Single qx = static_cast<Single>(-sw * cO - cw * sO * cid);
  const Single qy = static_cast<Single>(-sw * sO + cw * cO * cid);
  const Single qz = static_cast<Single>(cw * sid);

  // Revolutions since the epoch's revolution zero; its fraction is the
  // mean anomaly.
  const Double r = (set.decayRate * dt + set.meanMotion) * dt +
                   epochRevolutions(set.meanAnomaly, set.epochRevolution);
  const Single m = static_cast<Single>((r - std::floor(r)) * TWO_PI);

  // Kepler's equation by Newton's method. The position uses the sine and
  // cosine of the last iterate before its final correction.
  const Double md = m;
  Single ea = static_cast<Single>(md + e * std::sin(md) + 0.5 * (e * e) * std::sin(2 * md));
  Single s = 0, c = 0;
  bool converged = false;
  for (int i = 0; i < KEPLER_ITERATION_LIMIT && !converged; ++i) {
    const Double ead = ea;
    s = static_cast<Single>(std::sin(ead));
    c = static_cast<Single>(std::cos(ead));
    const Single d = static_cast<Single>(1 - e * static_cast<Double>(c));
    const Single f = static_cast<Single>((ead - e * static_cast<Double>(s)) - md);
    ea = static_cast<Single>(ead - static_cast<Double>(f) / static_cast<Double>(d));
    converged = std::fabs(f) < KEPLER_TOLERANCE;
  }
  if (!converged) return std::nullopt;

  const Double ad = a;
  const Double X = static_cast<Single>(ad * (static_cast<Double>(c) - e));
  const Double Y = static_cast<Single>(ad * static_cast<Double>(rootBeta) * static_cast<Double>(s));
  const Double pxd = px, pyd = py, pzd = pz, qxd = qx, qyd = qy, qzd = qz;
  const InertialPosition pos{static_cast<Single>(pxd * X + qxd * Y),
                             static_cast<Single>(pyd * X + qyd * Y),
                             static_cast<Single>(pzd * X + qzd * Y)};
  if (!finite(pos.x) || !finite(pos.y) || !finite(pos.z)) return std::nullopt;
  return pos;
}

}  // namespace korvel
