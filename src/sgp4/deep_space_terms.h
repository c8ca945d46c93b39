// The deep-space part of the propagator's record: what the sun and the moon
// add to a high orbit (secular rates and periodic terms) and the resonance
// of 12-hour and 24-hour orbits with the earth's gravity field. All fixed
// at initialisation.
#pragma once

#include <array>

namespace korvel::sgp4 {

// The periodic perturbation by one body (the sun or the moon). With the
// body's mean anomaly M = M0 + n t, f = M + 2 e sin M, f2 = sin^2 f / 2 - 1/4
// and f3 = -sin f cos f / 2, each element changes by a sum of these
// coefficients times f2, f3 and sin f.
struct PeriodicTerms {
  double meanAnomalyAtEpoch = 0;  // radians
  double meanMotion = 0;          // radians per minute
  double eccentricity = 0;        // of the body's apparent orbit
  double eccentricityF2 = 0, eccentricityF3 = 0;
  double inclinationF2 = 0, inclinationF3 = 0;
  double longitudeF2 = 0, longitudeF3 = 0, longitudeSinF = 0;  // mean longitude
  double perigeeF2 = 0, perigeeF3 = 0, perigeeSinF = 0;  // argument of perigee plus node terms
  double nodeF2 = 0, nodeF3 = 0;                         // node, times sin i
};

// Secular rates of the mean elements by the sun and the moon together,
// radians (or eccentricity) per minute.
struct SecularRates {
  double eccentricity = 0;
  double inclination = 0;
  double meanAnomaly = 0;
  double argumentOfPerigee = 0;
  double node = 0;
};

enum class Resonance {
  None,
  Synchronous,  // 24-hour orbits: period near one sidereal day
  HalfDay,      // 12-hour orbits with eccentricity 0.5 or more
};

// One term of the 12-hour resonance: its share of the rate of the mean
// motion is coefficient * sin(perigeeMultiple w + longitudeMultiple L - phase),
// w the argument of perigee, L the resonant longitude.
struct HalfDayTerm {
  double coefficient = 0;
  double perigeeMultiple = 0;
  double longitudeMultiple = 0;
  double phase = 0;
};

// The resonance terms, integrated from the epoch in fixed steps of 720
// minutes for the resonant longitude and the mean motion.
struct ResonanceTerms {
  Resonance kind = Resonance::None;
  // 24 hours: the rate of the mean motion is the sum over k = 1..3 of
  // synchronous[k-1] * sin(k (L - SYNCHRONOUS_PHASES[k-1])).
  std::array<double, 3> synchronous{};
  std::array<HalfDayTerm, 10> halfDay{};
  double longitudeAtEpoch = 0;     // resonant longitude L at epoch, radians
  double longitudeRateOffset = 0;  // dL/dt minus the mean motion, radians per minute
};

struct DeepSpaceTerms {
  PeriodicTerms sun;
  PeriodicTerms moon;
  SecularRates secular;
  ResonanceTerms resonance;
};

}  // namespace korvel::sgp4
