/*
 * Computes the Moon's place at a moment by running ERFA's lunar theory and turning the result into
 * the Earth-fixed frame, then gets its velocity from two more places half a second to either side.
 */
#include "geo/moon.h"

#include <erfa.h>

#include <cmath>

namespace korvel::passes {

namespace {

constexpr double UNIX_EPOCH_JULIAN_DATE = 2440587.5;
constexpr double SECONDS_PER_DAY = 86400;
constexpr double KM_PER_AU = 149597870.700;
// Half the interval of the central difference that gives the velocity.
constexpr double HALF_STEP = 0.5;  // seconds

// TAI - UTC (s) at a moment; the last known value past the routine's table.
double leapSeconds(double unixSeconds) {
  int year = 0, month = 0, day = 0;
  double fraction = 0;
  const double days = unixSeconds / SECONDS_PER_DAY;
  const double whole = std::floor(days);
  if (eraJd2cal(UNIX_EPOCH_JULIAN_DATE, whole, &year, &month, &day, &fraction) != 0) return 37;
  double delta = 37;
  eraDat(year, month, day, days - whole, &delta);
  return delta;
}

Vector3 moonPosition(double unixSeconds, double leap, const EarthOrientation& earth) {
  // The Earth's turn follows UT1, while the Moon's motion and the precession follow Terrestrial
  // Time, TAI + 32.184 s. With TAI-UTC at 37 s, the latter runs 69.184 s ahead of UTC.
  const double utDays = (unixSeconds + ut1MinusUtc(earth, unixSeconds)) / SECONDS_PER_DAY;
  const double ttDays = (unixSeconds + leap + 32.184) / SECONDS_PER_DAY;
  double pv[2][3];
  eraMoon98(UNIX_EPOCH_JULIAN_DATE, ttDays, pv);
  double npb[3][3];
  eraPnm00b(UNIX_EPOCH_JULIAN_DATE, ttDays, npb);
  // The sidereal turn is applied on top of precession and nutation, so it has to come after the
  // matrix is filled.
  eraRz(eraGst00b(UNIX_EPOCH_JULIAN_DATE, utDays), npb);
  double fixed[3];
  eraRxp(npb, pv[0], fixed);
  return {fixed[0] * KM_PER_AU, fixed[1] * KM_PER_AU, fixed[2] * KM_PER_AU};
}

}  // namespace

EarthFixedState moonEarthFixedState(double unixSeconds, const EarthOrientation& earth) {
  // Shared by all three places, so Terrestrial Time advances evenly across the difference.
  const double leap = leapSeconds(unixSeconds);
  EarthFixedState s;
  s.position = moonPosition(unixSeconds, leap, earth);
  const Vector3 before = moonPosition(unixSeconds - HALF_STEP, leap, earth);
  const Vector3 after = moonPosition(unixSeconds + HALF_STEP, leap, earth);
  s.velocity = (1 / (2 * HALF_STEP)) * (after - before);
  return s;
}

}  // namespace korvel::passes
