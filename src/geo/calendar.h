// Calendar arithmetic on the proleptic Gregorian calendar, in UTC seconds
// from 1970-01-01T00:00:00Z (leap seconds are not counted, as the system
// clock does not count them).
#pragma once

#include <cstdint>

namespace korvel::passes {

struct CivilDate {
  int year = 1970, month = 1, day = 1;
};

// Days from 1970-01-01 to the date (negative before it).
std::int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(std::int64_t days);
bool validDate(const CivilDate& date);
// The moment of a year and a day of the year with fraction, 1.0 being
// 1 January 0h (the epoch form of element sets).
double unixSecondsOfYearDay(int year, double dayOfYear);

constexpr double SECONDS_PER_DAY = 86400;

}  // namespace korvel::passes
