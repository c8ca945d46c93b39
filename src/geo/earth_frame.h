// The turn from the propagators' frame (true equator, mean equinox) to the
// Earth-fixed frame, by the Greenwich mean sidereal angle of the two-line
// element standard at UT1 (UTC and the Earth orientation table's UT1-UTC).
// Polar motion is left out: about 10 m at the Earth's surface.
#pragma once

#include "geo/earth_orientation.h"
#include "geo/geodesy.h"
#include "geo/vector3.h"

namespace korvel::passes {

// Julian date of a moment given in seconds from 1970-01-01T00:00:00Z.
double julianDateOf(double unixSeconds);
// Julian date in UT1 of that moment.
double julianDateUt1Of(double unixSeconds, const EarthOrientation& earth);

// Position (km) in the Earth-fixed frame.
Vector3 earthFixedPosition(const Vector3& inertialPosition, double unixSeconds,
                           const EarthOrientation& earth);
// Position and velocity (km/s, relative to the turning Earth).
EarthFixedState earthFixedState(const Vector3& inertialPosition, const Vector3& inertialVelocity,
                                double unixSeconds, const EarthOrientation& earth);

}  // namespace korvel::passes
