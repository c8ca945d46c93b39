// Greenwich mean sidereal time by the 1982 formula (seconds of time as a
// cubic in Julian centuries of UT1 from J2000.0), as an angle.
#include <cmath>

#include "sgp4/angle_reduction.h"
#include "sgp4/sgp4.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {

double greenwichSiderealAngle(double julianDateUt1) {
  const double centuries = (julianDateUt1 - 2451545.0) / 36525.0;
  const double seconds = -6.2e-6 * centuries * centuries * centuries +
                         0.093104 * centuries * centuries +
                         (876600.0 * 3600.0 + 8640184.812866) * centuries + 67310.54841;
  // 240 seconds of time to the degree.
  double angle = reducedAngle(seconds * DEGREES_TO_RADIANS / 240.0);
  if (angle < 0.0) angle += TWO_PI;
  return angle;
}

}  // namespace korvel::sgp4
