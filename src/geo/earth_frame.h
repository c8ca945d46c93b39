// The turn from the propagators' frame (true equator, mean equinox) to the
// Earth-fixed frame, by the Greenwich mean sidereal angle of the two-line
// element standard. UTC stands in for UT1 and polar motion is left out:
// together well under a kilometre at the Earth's surface.
#pragma once

#include "geo/geodesy.h"
#include "geo/vector3.h"

namespace korvel::passes {

// Julian date of a moment given in seconds from 1970-01-01T00:00:00Z.
double julianDateOf(double unixSeconds);

// Position (km) in the Earth-fixed frame.
Vector3 earthFixedPosition(const Vector3& inertialPosition, double unixSeconds);
// Position and velocity (km/s, relative to the turning Earth).
EarthFixedState earthFixedState(const Vector3& inertialPosition, const Vector3& inertialVelocity,
                                double unixSeconds);

}  // namespace korvel::passes
