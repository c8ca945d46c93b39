// The standard propagator of two-line element sets: SGP4 for near-earth
// orbits and SDP4 (periods of 225 minutes or more) with the lunar-solar
// and resonance terms; WGS-72 constants, the improved mode of the 2006
// revision. Pure: the model is fixed at initialisation, a propagation
// changes nothing, so one model may be propagated from many threads.
#pragma once

#include <array>
#include <memory>

#include "sgp4/deep_space_terms.h"
#include "sgp4/two_line_elements.h"

namespace korvel::sgp4 {

// Why a set cannot be propagated (the standard's error codes).
enum class Status {
  Ok = 0,
  MeanEccentricity = 1,       // mean eccentricity (drag applied) of 1 or more, or below -0.001
  MeanMotion = 2,             // mean motion not positive
  PerturbedEccentricity = 3,  // perturbed eccentricity outside [0, 1]
  SemiLatusRectum = 4,        // semi-latus rectum below 0
  Decayed = 6,                // the orbit has reached the earth
  TimeOutOfRange =
      7,  // (this program's own) the time is not a number or over 100 years from the epoch
};

// Position (km) and velocity (km/s) in the true-equator, mean-equinox frame.
struct TemeState {
  std::array<double, 3> position{};
  std::array<double, 3> velocity{};
};

struct PropagationResult {
  Status status = Status::Ok;
  TemeState state;  // valid when status is Ok
};

// Atmospheric drag: the semi-major axis shrinks by the square of
// 1 - c1 t - d2 t^2 - d3 t^3 - d4 t^4, the eccentricity by
// B* c4 t + B* c5 (sin M - sin M0), and the mean longitude gains
// n0 (t2 t^2 + t3 t^3 + t4 t^4 + t5 t^5); t in minutes.
struct DragTerms {
  bool simplified = false;  // perigee below 220 km or deep space: only c1, c4, t2 and the node term
  double c1 = 0, bstarC4 = 0, bstarC5 = 0;
  double d2 = 0, d3 = 0, d4 = 0;
  double longitudeT2 = 0, longitudeT3 = 0, longitudeT4 = 0, longitudeT5 = 0;
  double nodeT2 = 0;       // change of the node: nodeT2 t^2
  double perigeeRate = 0;  // change of the argument of perigee per minute
  double anomalyFactor =
      0;  // change of the mean anomaly: anomalyFactor ((1 + eta cos M)^3 - anomalyCubeAtEpoch)
  double eta = 0;
  double anomalyCubeAtEpoch = 0;
  double sinMeanAnomalyAtEpoch = 0;
};

// Everything fixed at initialisation: the propagator's own record.
struct Model {
  // Mean elements at epoch: radians, and radians per minute for the mean
  // motion, which is the one recovered from the two-line (Kozai) value.
  double inclination = 0;
  double rightAscension = 0;
  double eccentricity = 0;
  double argumentOfPerigee = 0;
  double meanAnomaly = 0;
  double meanMotion = 0;
  double semiMajorAxis = 0;  // earth radii, from the recovered mean motion
  double bstar = 0;
  double epochDays = 0;             // days since 1950 January 0, 0h UTC
  double siderealAngleAtEpoch = 0;  // radians

  // Functions of the inclination at epoch.
  double sinInclination = 0, cosInclination = 0;
  double threeCosSquaredMinusOne = 0, oneMinusCosSquared = 0, sevenCosSquaredMinusOne = 0;

  // Secular rates by the earth's oblateness, radians per minute.
  double meanAnomalyRate = 0;
  double perigeeRate = 0;
  double nodeRate = 0;

  DragTerms drag;

  // Long-period terms of the third zonal harmonic.
  double longPeriodAy = 0;
  double longPeriodLongitude = 0;

  bool deepSpace = false;  // period of 225 minutes or more
  // The lunar-solar and resonance terms of a deep-space model (null for a
  // near-earth one), held apart so that a near-earth model stays small.
  // Fixed once made, so the copies of a model share them.
  std::shared_ptr<const DeepSpaceTerms> deep;
};

struct Initialised {
  Status status = Status::Ok;  // other than Ok: the set cannot be propagated
  Model model;
};

Initialised initialise(const TwoLineElements& set);

// The state at `minutes` after the epoch (negative: before it). A
// resonant deep-space orbit is integrated from the epoch in each call, in
// steps of 720 minutes.
PropagationResult propagate(const Model& model, double minutes);

// Where the resonance integration of one object stood after its last
// propagation. A caller that propagates one object many times near the same
// time keeps one per object (and thread) and passes it in: the integration
// then goes on from there instead of from the epoch, with the same steps and
// so the same results.
struct ResonanceCache {
  double minutes = 0;  // time of the last whole step; 0: start at the epoch
  double longitude = 0;
  double meanMotion = 0;
};

PropagationResult propagate(const Model& model, double minutes, ResonanceCache& cache);

// True for a set SDP4 propagates (period of 225 minutes or more).
bool isDeepSpace(const Model& model);

// Greenwich mean sidereal angle in radians, [0, 2 pi), of the same
// standard (the 1982 formula), for a UT1 Julian date.
double greenwichSiderealAngle(double julianDateUt1);

}  // namespace korvel::sgp4
