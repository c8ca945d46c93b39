/*
 * Converts dates to day numbers and back on years shifted to start in March, with the same
 * constants both ways so that the two undo each other. Neither checks its input; validDate does
 * that.
 */
#include "geo/calendar.h"

namespace korvel::passes {

namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12 to stay inside the table; validDate tests that first.
  return month == 2 && leapYear(year) ? 29 : DAYS[month - 1];
}

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // C++ division truncates toward zero; the correction makes -1 / 400 give -1, so the year of the
  // era stays within 0 to 399.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

// Counted in 400-year eras starting 1 March, so that the leap day ends a year.
std::int64_t daysFromCivil(const CivilDate& date) {
  const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = floorDivide(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month > 2 ? date.month - 3 : date.month + 9;
  const std::int64_t dayOfYear = (153 * m + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01, era 4 and day 135080 give 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floorDivide(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365: day 1460, a leap day, gives 1459 / 365 = 3 and
  // stays in year 3.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t m = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
  date.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

bool validDate(const CivilDate& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= daysInMonth(date.year, date.month);
}

double unixSecondsOfYearDay(int year, double dayOfYear) {
  const double yearStart = static_cast<double>(daysFromCivil({year, 1, 1})) * SECONDS_PER_DAY;
  // Day 32.5 lies 31.5 days after the year's start: 1 February, 12h.
  return yearStart + (dayOfYear - 1) * SECONDS_PER_DAY;
}

}  // namespace korvel::passes
