// The resonance of 24-hour (synchronous) and 12-hour orbits with the
// tesseral harmonics of the earth's gravity field: its coefficients at
// epoch, and the integration of the resonant longitude and the mean motion
// from the epoch in fixed steps of 720 minutes.
#include <cmath>

#include "sgp4/angle_reduction.h"
#include "sgp4/deep_space.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {
namespace {

// The sign of the time decides the direction of integration, so this length is positive and
// addResonance negates it for times before the epoch. Cached times are whole multiples of it.
constexpr double STEP = 720.0;  // minutes
// The second-order factor of one step, 0.5 * 720 * 720 = 259200. Squaring drops the sign, so it
// serves forward and backward steps alike.
constexpr double HALF_STEP_SQUARED = 0.5 * STEP * STEP;

// Mean motions (radians per minute) of the resonant bands.
constexpr double SYNCHRONOUS_LOW = 0.0034906585;
constexpr double SYNCHRONOUS_HIGH = 0.0052359877;
constexpr double HALF_DAY_LOW = 8.26e-3;
// As periods, the band runs from about 680 to 761 minutes, both ends included.
constexpr double HALF_DAY_HIGH = 9.24e-3;

// Radians, indexed like ResonanceTerms::synchronous; ratesAt subtracts each from the longitude
// before multiplying by the order.
constexpr double SYNCHRONOUS_PHASES[3] = {0.13130908, 2.8843198, 0.37448087};

// The bands do not overlap, so the order of the tests does not matter. A 720-minute orbit has a
// mean motion of about 0.00873: with eccentricity 0.7 it is HalfDay, with 0.01 it is None and is
// never integrated.
Resonance resonanceOf(double meanMotion, double eccentricity) {
  if (meanMotion >= HALF_DAY_LOW && meanMotion <= HALF_DAY_HIGH && eccentricity >= 0.5)
    return Resonance::HalfDay;
  if (meanMotion > SYNCHRONOUS_LOW && meanMotion < SYNCHRONOUS_HIGH) return Resonance::Synchronous;
  return Resonance::None;
}

// The eccentricity functions of the 12-hour terms, fitted in bands of e.
struct EccentricityFunctions {
  double g201, g211, g310, g322, g410, g422, g520, g521, g532, g533;
};

// The fits are entered only with e of at least 0.5, which resonanceOf ensures. The functions
// change band at different limits: at e = 0.68, g211 to g422 use their upper fits, g520 its middle
// quadratic, and g521, g532 and g533 still their lower fits.
EccentricityFunctions halfDayEccentricityFunctions(double e) {
  const double e2 = e * e;
  const double e3 = e * e2;
  EccentricityFunctions g;
  g.g201 = -0.306 - (e - 0.64) * 0.440;
  if (e <= 0.65) {
    g.g211 = 3.616 - 13.2470 * e + 16.2900 * e2;
    g.g310 = -19.302 + 117.3900 * e - 228.4190 * e2 + 156.5910 * e3;
    g.g322 = -18.9068 + 109.7927 * e - 214.6334 * e2 + 146.5816 * e3;
    g.g410 = -41.122 + 242.6940 * e - 471.0940 * e2 + 313.9530 * e3;
    g.g422 = -146.407 + 841.8800 * e - 1629.014 * e2 + 1083.4350 * e3;
    g.g520 = -532.114 + 3017.977 * e - 5740.032 * e2 + 3708.2760 * e3;
  } else {
    g.g211 = -72.099 + 331.819 * e - 508.738 * e2 + 266.724 * e3;
    g.g310 = -346.844 + 1582.851 * e - 2415.925 * e2 + 1246.113 * e3;
    g.g322 = -342.585 + 1554.908 * e - 2366.899 * e2 + 1215.972 * e3;
    g.g410 = -1052.797 + 4758.686 * e - 7193.992 * e2 + 3651.957 * e3;
    g.g422 = -3581.690 + 16178.110 * e - 24462.770 * e2 + 12422.520 * e3;
    g.g520 = e > 0.715 ? -5149.66 + 29936.92 * e - 54087.36 * e2 + 31324.56 * e3
                       : 1464.74 - 4664.75 * e + 3763.64 * e2;
  }
  if (e < 0.7) {
    g.g533 = -919.22770 + 4988.6100 * e - 9064.7700 * e2 + 5542.21 * e3;
    g.g521 = -822.71072 + 4568.6173 * e - 8491.4146 * e2 + 5337.524 * e3;
    g.g532 = -853.66600 + 4690.2500 * e - 8624.7700 * e2 + 5341.4 * e3;
  } else {
    g.g533 = -37995.780 + 161616.52 * e - 229838.20 * e2 + 109377.94 * e3;
    g.g521 = -51752.104 + 218913.95 * e - 309468.16 * e2 + 146349.42 * e3;
    g.g532 = -40023.880 + 170470.89 * e - 242699.48 * e2 + 115605.82 * e3;
  }
  return g;
}

// The ten 12-hour terms: inclination and eccentricity functions times the
// strength of each tesseral harmonic (degree 2 to 5, order 2 and 4).
void initialiseHalfDay(const Model& m, double aOverN, ResonanceTerms& r) {
  const double s = m.sinInclination;
  const double c = m.cosInclination;
  const double c2 = c * c;
  const double s2 = s * s;
  const EccentricityFunctions g = halfDayEccentricityFunctions(m.eccentricity);
  const double f220 = 0.75 * (1.0 + 2.0 * c + c2);
  const double f221 = 1.5 * s2;
  const double f321 = 1.875 * s * (1.0 - 2.0 * c - 3.0 * c2);
  const double f322 = -1.875 * s * (1.0 + 2.0 * c - 3.0 * c2);
  const double f441 = 35.0 * s2 * f220;
  const double f442 = 39.3750 * s2 * s2;
  const double f522 =
      9.84375 * s * (s2 * (1.0 - 2.0 * c - 5.0 * c2) + 0.33333333 * (-2.0 + 4.0 * c + 6.0 * c2));
  const double f523 = s * (4.92187512 * s2 * (-2.0 - 4.0 * c + 10.0 * c2) +
                           6.56250012 * (1.0 + 2.0 * c - 3.0 * c2));
  const double f542 = 29.53125 * s * (2.0 - 8.0 * c + c2 * (-12.0 + 8.0 * c + 10.0 * c2));
  const double f543 = 29.53125 * s * (-2.0 - 8.0 * c + c2 * (12.0 + 8.0 * c - 10.0 * c2));

  const double n = m.meanMotion;
  // Despite its name, aOverN is the inverse semi-major axis in earth radii. k starts with its
  // square and gains one more factor before each higher degree, so the order of these statements
  // matters: k22 carries power 2, k32 power 3, k44 power 4, k52 and k54 power 5.
  double k = 3.0 * (n * n) * (aOverN * aOverN);
  const double k22 = k * 1.7891679e-6;
  k *= aOverN;
  const double k32 = k * 3.7393792e-7;
  k *= aOverN;
  const double k44 = 2.0 * k * 7.3636953e-9;
  k *= aOverN;
  const double k52 = k * 1.1428639e-7;
  const double k54 = 2.0 * k * 2.1765803e-9;

  constexpr double G22 = 5.7686396, G32 = 0.95240898, G44 = 1.8014998, G52 = 1.0508330,
                   G54 = 4.4108898;
  // Each row gives coefficient, perigee multiple, longitude multiple and phase. The longitude
  // multiple must stay 1 or 2, because ratesAt sorts the terms into just those two groups.
  r.halfDay = {{
      {k22 * f220 * g.g201, 2, 1, G22},
      {k22 * f221 * g.g211, 0, 1, G22},
      {k32 * f321 * g.g310, 1, 1, G32},
      {k32 * f322 * g.g322, -1, 1, G32},
      {k44 * f441 * g.g410, 2, 2, G44},
      {k44 * f442 * g.g422, 0, 2, G44},
      {k52 * f522 * g.g520, 1, 1, G52},
      {k52 * f523 * g.g532, -1, 1, G52},
      {k54 * f542 * g.g521, 1, 2, G54},
      {k54 * f543 * g.g533, -1, 2, G54},
  }};
}

// The three 24-hour terms (degree 2 order 2, degree 3 orders 1 and 3).
void initialiseSynchronous(const Model& m, double aOverN, ResonanceTerms& r) {
  const double c = m.cosInclination;
  const double s = m.sinInclination;
  const double e2 = m.eccentricity * m.eccentricity;
  const double g200 = 1.0 + e2 * (-2.5 + 0.8125 * e2);
  const double g310 = 1.0 + 2.0 * e2;
  const double g300 = 1.0 + e2 * (-6.0 + 6.60937 * e2);
  const double f220 = 0.75 * (1.0 + c) * (1.0 + c);
  const double f311 = 0.9375 * s * s * (1.0 + 3.0 * c) - 0.75 * (1.0 + c);
  const double f330 = 1.875 * (1.0 + c) * (1.0 + c) * (1.0 + c);
  const double k = 3.0 * m.meanMotion * m.meanMotion * aOverN * aOverN;
  // The position is the order minus one: ratesAt multiplies the angle of element k by k + 1 and
  // pairs it with phase k. Hence the degree 2 term sits between the two of degree 3, which take
  // one more factor of aOverN.
  r.synchronous = {k * f311 * g310 * 2.1460748e-6 * aOverN, 2.0 * k * f220 * g200 * 1.7891679e-6,
                   3.0 * k * f330 * g300 * 2.2123015e-7 * aOverN};
}

// The longitude's rate is the motion plus a constant, so dn/dt is also the second derivative of
// the longitude and serves both Taylor series.
struct Rates {
  double longitude;   // dL/dt
  double motion;      // dn/dt
  double motionRate;  // d2n/dt2
};

// Evaluates the resonant terms at one point of the integration. The time matters only to the
// 12-hour terms, through the perigee.
Rates ratesAt(const Model& m, double time, double longitude, double motion) {
  const ResonanceTerms& r = m.deep->resonance;
  Rates rates{motion + r.longitudeRateOffset, 0, 0};
  if (r.kind == Resonance::Synchronous) {
    double sum = 0;
    double derivative = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double multiple = double(k + 1);
      const double angle = multiple * (longitude - SYNCHRONOUS_PHASES[k]);
      sum += r.synchronous[k] * std::sin(angle);
      derivative += multiple * r.synchronous[k] * std::cos(angle);
    }
    rates.motion = sum;
    rates.motionRate = derivative * rates.longitude;
    return rates;
  }
  const double perigee = m.argumentOfPerigee + m.perigeeRate * time;
  // The cosine sums are kept apart by longitude multiple, because differentiating sin(2L) brings
  // out a factor of 2 that the single terms lack.
  double sum = 0;
  double single = 0;
  double doubled = 0;
  for (const HalfDayTerm& term : r.halfDay) {
    const double angle =
        term.perigeeMultiple * perigee + term.longitudeMultiple * longitude - term.phase;
    sum += term.coefficient * std::sin(angle);
    (term.longitudeMultiple == 1 ? single : doubled) += term.coefficient * std::cos(angle);
  }
  rates.motion = sum;
  rates.motionRate = (single + 2.0 * doubled) * rates.longitude;
  return rates;
}

}  // namespace

// Reads deep.secular, so the lunar-solar rates must be in place first. For None the other
// resonance fields stay untouched, and addDeepSpaceSecular skips the integration.
void initialiseResonance(const Model& m, DeepSpaceTerms& deep) {
  ResonanceTerms& r = deep.resonance;
  r.kind = resonanceOf(m.meanMotion, m.eccentricity);
  if (r.kind == Resonance::None) return;
  // Since a = (KE / n)^(2/3), this is 1 / a: about 0.24 for a 12-hour orbit, whose axis is near
  // 4.2 earth radii.
  const double aOverN = std::pow(m.meanMotion / KE, TWO_THIRDS);
  const double theta = std::fmod(m.siderealAngleAtEpoch, TWO_PI);
  const SecularRates& lunarSolar = deep.secular;
  if (r.kind == Resonance::HalfDay) {
    initialiseHalfDay(m, aOverN, r);
    // The resonant longitude is M + 2 node - 2 theta. addResonance solves the same combination for
    // M, so the two must change together.
    r.longitudeAtEpoch =
        std::fmod(m.meanAnomaly + m.rightAscension + m.rightAscension - theta - theta, TWO_PI);
    // The epoch mean motion is taken out because ratesAt adds the integrated motion in its place.
    r.longitudeRateOffset = m.meanAnomalyRate + lunarSolar.meanAnomaly +
                            2.0 * (m.nodeRate + lunarSolar.node - EARTH_ROTATION) - m.meanMotion;
  } else {
    initialiseSynchronous(m, aOverN, r);
    // Here the longitude is M + node + perigee - theta, so the rate below includes the perigee's
    // rates as well.
    r.longitudeAtEpoch =
        std::fmod(m.meanAnomaly + m.rightAscension + m.argumentOfPerigee - theta, TWO_PI);
    r.longitudeRateOffset = m.meanAnomalyRate + (m.perigeeRate + m.nodeRate) - EARTH_ROTATION +
                            lunarSolar.meanAnomaly + lunarSolar.argumentOfPerigee +
                            lunarSolar.node - m.meanMotion;
  }
}

// Replaces the mean anomaly and mean motion instead of adding to them. The node and perigee must
// already hold their secular changes at t, as addDeepSpaceSecular arranges.
void addResonance(const Model& m, double t, MeanElements& mean, ResonanceCache* cache) {
  // From the epoch (or from the cached step when it lies between the epoch
  // and t) in whole steps toward t, then the rest by the Taylor series of the
  // last step's rates.
  const double step = t > 0.0 ? STEP : -STEP;
  double time = 0;
  double longitude = m.deep->resonance.longitudeAtEpoch;
  double motion = m.meanMotion;
  // Zero minutes means nothing to resume. With 1440 cached, t = 2000 resumes there, while t = 1000
  // or t = -2000 starts again from the epoch. The test does not look at the model, so a cache must
  // not be shared between models.
  if (cache && cache->minutes != 0.0 && cache->minutes * t > 0.0 &&
      std::fabs(t) >= std::fabs(cache->minutes)) {
    time = cache->minutes;
    longitude = cache->longitude;
    motion = cache->meanMotion;
  }
  Rates rates = ratesAt(m, time, longitude, motion);
  // For t = 2000 this stops at 1440 and leaves 560; for t = -1500 it stops at -1440 and leaves
  // -60. The limit LONGEST_SPAN, checked by propagateWith, bounds it to 73050 steps.
  while (std::fabs(t - time) >= STEP) {
    longitude = longitude + rates.longitude * step + rates.motion * HALF_STEP_SQUARED;
    motion = motion + rates.motion * step + rates.motionRate * HALF_STEP_SQUARED;
    time += step;
    // The next step, or the remainder after the loop, needs the rates at the new point.
    rates = ratesAt(m, time, longitude, motion);
  }
  // The whole step is stored, not the state at t, so resumed runs pass through the same points as
  // a run from the epoch. Below 720 minutes this stores time 0, which reads as empty.
  if (cache) *cache = {time, longitude, motion};
  const double rest = t - time;
  const double n = motion + rates.motion * rest + rates.motionRate * rest * rest * 0.5;
  const double l = longitude + rates.longitude * rest + rates.motion * rest * rest * 0.5;
  const double theta = reducedAngle(m.siderealAngleAtEpoch + t * EARTH_ROTATION);
  // Inverts the longitude defined in initialiseResonance, with node, perigee and sidereal angle
  // taken at t.
  if (m.deep->resonance.kind == Resonance::HalfDay)
    mean.meanAnomaly = l - 2.0 * mean.node + 2.0 * theta;
  else
    mean.meanAnomaly = l - mean.node - mean.argumentOfPerigee + theta;
  // applyDrag compares this with the epoch value and derives a new semi-major axis when they
  // differ.
  mean.meanMotion = m.meanMotion + (n - m.meanMotion);
}

}  // namespace korvel::sgp4
