// The Moon's centre in the Earth-fixed frame, from the lunar theory of the
// IAU's standard routines (ERFA): its geocentric position in the celestial
// frame turned by precession, nutation (IAU 2000B) and the Greenwich
// apparent sidereal time at UT1 (UTC and the Earth orientation table's
// UT1-UTC). Polar motion is left out.
#pragma once

#include "geo/earth_orientation.h"
#include "geo/geodesy.h"

namespace korvel::passes {

// Position (km) and velocity (km/s, relative to the turning Earth) of the
// Moon's centre at a moment (UTC seconds from 1970).
EarthFixedState moonEarthFixedState(double unixSeconds, const EarthOrientation& earth);

// The Moon's mean radius, km.
constexpr double MOON_RADIUS = 1737.4;

}  // namespace korvel::passes
