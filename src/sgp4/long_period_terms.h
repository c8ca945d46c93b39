// The coefficients of the long-period terms of the third zonal harmonic, for
// an inclination given by its sine and cosine. The divisor 1 + cos i is kept
// away from 0 for retrograde equatorial orbits.
#pragma once

#include <cmath>

#include "sgp4/wgs72.h"

namespace korvel::sgp4 {

inline double longPeriodAy(double sinInclination) { return -0.5 * J3_OVER_J2 * sinInclination; }

inline double longPeriodLongitude(double sinInclination, double cosInclination) {
  const double onePlusCos =
      std::fabs(cosInclination + 1.0) > 1.5e-12 ? 1.0 + cosInclination : 1.5e-12;
  return -0.25 * J3_OVER_J2 * sinInclination * (3.0 + 5.0 * cosInclination) / onePlusCos;
}

}  // namespace korvel::sgp4
