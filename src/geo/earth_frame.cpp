#include "geo/earth_frame.h"

#include <cmath>
#include <limits>

#include "geo/calendar.h"
#include "sgp4/sgp4.h"
#include "sgp4/wgs72.h"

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
  return earthFixedStateAt(inertialPosition, inertialVelocity,
                           sgp4::greenwichSiderealAngle(julianDateUt1Of(unixSeconds, earth)));
}

EarthFixedState earthFixedStateAt(const Vector3& inertialPosition, const Vector3& inertialVelocity,
                                  double siderealAngle) {
  const double c = std::cos(siderealAngle), s = std::sin(siderealAngle);
  EarthFixedState state;
  state.position = turned(inertialPosition, c, s);
  // Seen from the turning Earth the velocity loses omega x r.
  const Vector3 v = turned(inertialVelocity, c, s);
  state.velocity = {v[0] + EARTH_ROTATION_RATE * state.position[1],
                    v[1] - EARTH_ROTATION_RATE * state.position[0], v[2]};
  return state;
}

double SiderealClock::angle(double unixSeconds) {
  const Day& day = dayOf(unixSeconds);
  return day.angle + day.rate * (unixSeconds - day.start);
}

namespace {

// The first moment t with floor(t / SECONDS_PER_DAY) >= number; the
// division may round across the day's bound, so the moments next to it
// are tried.
double firstMomentOf(double number) {
  const double down = -std::numeric_limits<double>::infinity();
  double t = number * SECONDS_PER_DAY;
  while (std::floor(std::nextafter(t, down) / SECONDS_PER_DAY) >= number)
    t = std::nextafter(t, down);
  while (std::floor(t / SECONDS_PER_DAY) < number) t = std::nextafter(t, -down);
  return t;
}

}  // namespace

const SiderealClock::Day& SiderealClock::dayOf(double unixSeconds) {
  // The day of the last moment, by two comparisons.
  if (!days_.empty() && unixSeconds >= days_[last_].from && unixSeconds < days_[last_].to)
    return days_[last_];
  const double number = std::floor(unixSeconds / SECONDS_PER_DAY);
  if (!days_.empty() && static_cast<double>(days_[last_].number) == number) return days_[last_];
  for (std::size_t i = 0; i < days_.size(); ++i)
    if (static_cast<double>(days_[i].number) == number) return days_[last_ = i];
  Day day;
  day.number = static_cast<std::int64_t>(number);
  day.start = number * SECONDS_PER_DAY;
  day.from = firstMomentOf(number);
  day.to = firstMomentOf(number + 1);
  day.angle = sgp4::greenwichSiderealAngle(julianDateUt1Of(day.start, earth_));
  // UT1 gains on UTC at the table's slope for the day (the half day's
  // change, exact for a line); the angle turns at the polynomial's rate at
  // mid-day, whose own change within a day is far below a nanoradian.
  const double half = 0.5 * SECONDS_PER_DAY;
  const double ut1Rate =
      1 + (ut1MinusUtc(earth_, day.start + half) - ut1MinusUtc(earth_, day.start)) / half;
  const double centuries = (julianDateUt1Of(day.start + half, earth_) - 2451545.0) / 36525.0;
  // d(seconds of sidereal time)/d(centuries), 240 seconds to the degree.
  const double secondsRate = -3 * 6.2e-6 * centuries * centuries + 2 * 0.093104 * centuries +
                             (876600.0 * 3600.0 + 8640184.812866);
  const double radiansPerUt1Second =
      secondsRate * (sgp4::PI / 43200.0) / (36525.0 * SECONDS_PER_DAY);
  day.rate = radiansPerUt1Second * ut1Rate;
  days_.push_back(day);
  last_ = days_.size() - 1;
  return days_[last_];
}

}  // namespace korvel::passes
