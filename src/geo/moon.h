// The Moon's centre in the Earth-fixed frame, from the lunar theory of the
// IAU's standard routines (ERFA): its geocentric position in the celestial
// frame turned by precession, nutation (IAU 2000B) and the Greenwich
// apparent sidereal time. UTC stands in for UT1 (under a second, under
// 15 arc seconds of the Earth's turn) and polar motion is left out.
#pragma once

#include "geo/geodesy.h"

namespace korvel::passes {

// Position (km) and velocity (km/s, relative to the turning Earth) of the
// Moon's centre at a moment (UTC seconds from 1970).
EarthFixedState moonEarthFixedState(double unixSeconds);

// The Moon's mean radius, km.
constexpr double MOON_RADIUS = 1737.4;

}  // namespace korvel::passes
