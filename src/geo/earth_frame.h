// The turn from the propagators' frame (true equator, mean equinox) to the
// Earth-fixed frame, by the Greenwich mean sidereal angle of the two-line
// element standard at UT1 (UTC and the Earth orientation table's UT1-UTC).
// Polar motion is left out: about 10 m at the Earth's surface.
#pragma once

#include <cstdint>
#include <vector>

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
// The same with the sidereal angle (radians) given.
EarthFixedState earthFixedStateAt(const Vector3& inertialPosition, const Vector3& inertialVelocity,
                                  double siderealAngle);

// The sidereal angle of many moments: within a UTC day UT1-UTC is linear,
// so the angle is advanced from the one at the day's start at the day's
// rate, a multiply-add instead of the polynomial and the table per moment.
// Agrees with the angle of each moment to the rounding of its Julian date.
// Keeps the days it has seen: one per thread.
class SiderealClock {
 public:
  explicit SiderealClock(const EarthOrientation& earth) : earth_(earth) {}
  double angle(double unixSeconds);

 private:
  struct Day {
    std::int64_t number = 0;
    double start = 0;  // UTC seconds from 1970
    double angle = 0;  // radians, at the start
    double rate = 0;   // radians per UTC second
    // The moments of the day by the rule of dayOf: from <= t < to.
    double from = 0, to = 0;
  };
  const Day& dayOf(double unixSeconds);
  const EarthOrientation& earth_;
  std::vector<Day> days_;
  std::size_t last_ = 0;
};

}  // namespace korvel::passes
