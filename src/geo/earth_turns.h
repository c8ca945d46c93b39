// The turn to the Earth-fixed frame of many states at once: the sines and
// cosines of their sidereal angles in a plain loop the compiler can run in
// vector registers, the same turn as earthFixedStateAt after.
#pragma once

#include <cstddef>

#include "geo/geodesy.h"
#include "geo/vector3.h"

namespace korvel::passes {

// The sine and cosine of each of `n` angles (radians, |angle| < 1e4),
// within two units in the last place of the library's.
void sinesAndCosines(const double* angles, double* sines, double* cosines, std::size_t n);

// earthFixedStateAt with the sidereal angle's cosine and sine given.
EarthFixedState earthFixedStateTurned(const Vector3& inertialPosition,
                                      const Vector3& inertialVelocity, double cosine, double sine);

}  // namespace korvel::passes
