// The standard propagator of two-line element sets: SGP4 for near-earth
// orbits and SDP4 (periods of 225 minutes or more) with the lunar-solar
// and resonance terms; WGS-72 constants, the improved mode of the 2006
// revision. Pure: the model is fixed at initialisation, a propagation
// changes nothing, so one model may be propagated from many threads.
#pragma once

#include <array>

#include "sgp4/two_line_elements.h"

namespace korvel::sgp4 {

// Why a set cannot be propagated (the standard's error codes).
enum class Status {
  Ok = 0,
  MeanEccentricity = 1,       // mean eccentricity outside [0, 1), or a < 0.95 earth radii
  MeanMotion = 2,             // mean motion not positive
  PerturbedEccentricity = 3,  // perturbed eccentricity outside [0, 1]
  SemiLatusRectum = 4,        // semi-latus rectum below 0
  Decayed = 6,                // the orbit has reached the earth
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

// Everything fixed at initialisation: the propagator's own record.
struct Model {
  // (the initialised constants, near-earth and deep-space)
};

struct Initialised {
  Status status = Status::Ok;  // other than Ok: the set cannot be propagated
  Model model;
};

Initialised initialise(const TwoLineElements& set);

// The state at `minutes` after the epoch (negative: before it).
PropagationResult propagate(const Model& model, double minutes);

// True for a set SDP4 propagates (period of 225 minutes or more).
bool isDeepSpace(const Model& model);

// Greenwich mean sidereal angle in radians, [0, 2 pi), of the same
// standard (the 1982 formula), for a UT1 Julian date.
double greenwichSiderealAngle(double julianDateUt1);

}  // namespace korvel::sgp4
