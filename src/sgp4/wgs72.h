// The earth model of the propagator (WGS-72) and the units it works in:
// lengths in earth radii, times in minutes.
#pragma once

#include <cmath>

namespace korvel::sgp4 {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 2.0 * PI;
inline constexpr double DEGREES_TO_RADIANS = PI / 180.0;
inline constexpr double MINUTES_PER_DAY = 1440.0;

inline constexpr double EARTH_RADIUS_KM = 6378.135;
inline constexpr double EARTH_GRAVITY_KM3_S2 = 398600.8;  // GM
inline constexpr double J2 = 0.001082616;
inline constexpr double J3 = -0.00000253881;
inline constexpr double J4 = -0.00000165597;
inline constexpr double J3_OVER_J2 = J3 / J2;
inline constexpr double TWO_THIRDS = 2.0 / 3.0;

// sqrt(GM) in earth radii^1.5 per minute.
inline const double KE =
    60.0 / std::sqrt(EARTH_RADIUS_KM * EARTH_RADIUS_KM * EARTH_RADIUS_KM / EARTH_GRAVITY_KM3_S2);
// Earth radii per minute to km/s.
inline const double VELOCITY_KM_S = EARTH_RADIUS_KM * KE / 60.0;

// The earth's rotation, radians per minute.
inline constexpr double EARTH_ROTATION = 4.37526908801129966e-3;

}  // namespace korvel::sgp4
