/*
 * Turns the compiled-in daily table into seconds and day numbers once, then answers UT1-UTC for a
 * moment by interpolating between the values of two midnights. The interpolation asks the
 * leap-second list about the day and the one after, so the step caused by a leap second is not
 * smeared over the day. Outside the table the nearest end value is held, and a notice can tell the
 * user how far a time range overruns it.
 */
#include "geo/earth_orientation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/calendar.h"
#include "geo/earth_orientation_data.h"

namespace korvel::passes {

namespace {

// Taken off a Modified Julian Date to count days from 1970: MJD 40588 becomes day 1.
constexpr std::int64_t MJD_OF_1970 = 40587;
constexpr double BUILT_IN_UNIT = 1e-4;  // seconds, the table's unit

// Where to get values that reach further.
constexpr const char* DOWNLOAD =
    "download finals2000A.all (https://datacenter.iers.org/data/9/finals2000A.all) and give it "
    "with --earth-orientation";

EarthOrientation builtIn() {
  EarthOrientation e;
  e.firstDay = BUILT_IN_FIRST_MJD - MJD_OF_1970;
  e.ut1MinusUtc.reserve(BUILT_IN_DAY_COUNT);
  for (std::size_t i = 0; i < BUILT_IN_DAY_COUNT; ++i)
    e.ut1MinusUtc.push_back(BUILT_IN_UT1_UTC[i] * BUILT_IN_UNIT);
  for (std::size_t i = 0; i < BUILT_IN_LEAP_COUNT; ++i)
    e.leaps.push_back({BUILT_IN_LEAPS[i].mjd - MJD_OF_1970, BUILT_IN_LEAPS[i].taiMinusUtc});
  e.source = "the built-in Earth orientation table";
  return e;
}

std::string dateText(std::int64_t day) {
  const CivilDate d = civilFromDays(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.4f s", seconds);
  return text;
}

}  // namespace

// A function-local static is initialized once even when several threads arrive together, so later
// calls share the same table.
const std::shared_ptr<const EarthOrientation>& builtInEarthOrientation() {
  static const std::shared_ptr<const EarthOrientation> table =
      std::make_shared<const EarthOrientation>(builtIn());
  return table;
}

// Finds the last entry whose day is not after `day`, so an entry counts from its own day on; the
// list must be sorted. Days before the first entry get its value, and an empty list gives 0.
int taiMinusUtc(const std::vector<LeapSecond>& leaps, std::int64_t day) {
  const auto after =
      std::upper_bound(leaps.begin(), leaps.end(), day,
                       [](std::int64_t d, const LeapSecond& l) { return d < l.day; });
  if (after == leaps.begin()) return leaps.empty() ? 0 : leaps.front().taiMinusUtc;
  return std::prev(after)->taiMinusUtc;
}

double ut1MinusUtc(const EarthOrientation& earth, double unixSeconds) {
  const std::vector<double>& u = earth.ut1MinusUtc;
  if (u.empty()) return 0;
  const double dayNumber = std::floor(unixSeconds / SECONDS_PER_DAY);
  const double index = dayNumber - static_cast<double>(earth.firstDay);
  if (!(index >= 0)) return u.front();  // also for a moment that is no number
  // The last value has no successor to interpolate towards, so its own day already holds it; this
  // also keeps u[i + 1] below in range.
  if (index >= static_cast<double>(u.size() - 1)) return u.back();
  const auto i = static_cast<std::size_t>(index);
  const auto day = static_cast<std::int64_t>(dayNumber);
  // A leap second at the end of the day: the day is a second longer and
  // the step between the two values holds that second.
  const int leap = taiMinusUtc(earth.leaps, day + 1) - taiMinusUtc(earth.leaps, day);
  // With values -0.4 and 0.6 around a leap second, leap is 1 and the step is 0.6 + 0.4 - 1 = 0:
  // the result stays -0.4 all day instead of climbing by a second.
  const double fraction = (unixSeconds - dayNumber * SECONDS_PER_DAY) / (SECONDS_PER_DAY + leap);
  return u[i] + fraction * (u[i + 1] - u[i] - leap);
}

std::string outsideTableNotice(const EarthOrientation& earth, double start, double end) {
  if (earth.ut1MinusUtc.empty()) return {};
  const std::int64_t first = earth.firstDay;
  const std::int64_t last =
      earth.firstDay + static_cast<std::int64_t>(earth.ut1MinusUtc.size()) - 1;
  const double firstSecond = static_cast<double>(first) * SECONDS_PER_DAY;
  const double lastSecond = static_cast<double>(last) * SECONDS_PER_DAY;
  std::string where;
  double value = 0;
  double days = 0;
  // The end is tested first, so a range that overruns both ends is reported for the later one. A
  // started day counts whole: 1.5 days past gives "2 days".
  if (end > lastSecond) {
    days = std::ceil((end - lastSecond) / SECONDS_PER_DAY);
    where = " past the end of " + earth.source + " (" + dateText(last) + ")";
    value = earth.ut1MinusUtc.back();
  } else if (start < firstSecond) {
    days = std::ceil((firstSecond - start) / SECONDS_PER_DAY);
    where = " before the start of " + earth.source + " (" + dateText(first) + ")";
    value = earth.ut1MinusUtc.front();
  } else {
    return {};
  }
  const auto count = static_cast<long long>(days);
  return "the time range reaches " + std::to_string(count) + (count == 1 ? " day" : " days") +
         where + ", where UT1-UTC is taken as its nearest value, " + secondsText(value) +
         ", so the times of high orbits may be off by a second or more: " + DOWNLOAD;
}

}  // namespace korvel::passes
