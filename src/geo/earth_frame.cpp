#include "geo/earth_frame.h"

#include <cmath>

#include "geo/calendar.h"
#include "sgp4/sgp4.h"

namespace korvel::passes {

namespace {

constexpr double UNIX_EPOCH_JULIAN_DATE = 2440587.5;
// The Earth's rotation rate, radians per second.
constexpr double EARTH_ROTATION_RATE = 7.292115146706979e-5;

Vector3 turned(const Vector3& v, double cosTheta, double sinTheta) {
  return {cosTheta * v[0] + sinTheta * v[1], -sinTheta * v[0] + cosTheta * v[1], v[2]};
}

}  // namespace

double julianDateOf(double unixSeconds) {
  return UNIX_EPOCH_JULIAN_DATE + unixSeconds / SECONDS_PER_DAY;
}

double julianDateUt1Of(double unixSeconds, const EarthOrientation& earth) {
  return julianDateOf(unixSeconds + ut1MinusUtc(earth, unixSeconds));
}

Vector3 earthFixedPosition(const Vector3& inertialPosition, double unixSeconds,
                           const EarthOrientation& earth) {
  const double theta = sgp4::greenwichSiderealAngle(julianDateUt1Of(unixSeconds, earth));
  return turned(inertialPosition, std::cos(theta), std::sin(theta));
}

EarthFixedState earthFixedState(const Vector3& inertialPosition, const Vector3& inertialVelocity,
                                double unixSeconds, const EarthOrientation& earth) {
  const double theta = sgp4::greenwichSiderealAngle(julianDateUt1Of(unixSeconds, earth));
  const double c = std::cos(theta), s = std::sin(theta);
  EarthFixedState state;
  state.position = turned(inertialPosition, c, s);
  // Seen from the turning Earth the velocity loses omega x r.
  const Vector3 v = turned(inertialVelocity, c, s);
  state.velocity = {v[0] + EARTH_ROTATION_RATE * state.position[1],
                    v[1] - EARTH_ROTATION_RATE * state.position[0], v[2]};
  return state;
}

}  // namespace korvel::passes
