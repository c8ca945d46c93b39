// The Earth's real rotation: UT1-UTC from a table of daily values, with the
// leap seconds counted exactly. A day that ends in a leap second lasts
// 86,401 s, so UT1-TAI runs on smoothly across it while UT1-UTC jumps by
// the second at the following midnight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvel::passes {

struct LeapSecond {
  std::int64_t day = 0;  // days from 1970-01-01 of the 0h UTC it takes effect
  int taiMinusUtc = 0;   // seconds from then on
};

struct EarthOrientation {
  std::int64_t firstDay = 0;        // days from 1970-01-01 of the first value
  std::vector<double> ut1MinusUtc;  // seconds, at 0h UTC of consecutive days
  std::vector<LeapSecond> leaps;    // in time order
  std::string source;               // names the table in notices
};

// The table the program is built with. Immutable; safe from any thread.
const std::shared_ptr<const EarthOrientation>& builtInEarthOrientation();

// UT1-UTC (seconds) at a moment given in UTC seconds from 1970, linear in
// the day between its daily values; the nearest value outside the table.
double ut1MinusUtc(const EarthOrientation& earth, double unixSeconds);
// TAI-UTC (seconds) of the day holding the moment.
int taiMinusUtc(const std::vector<LeapSecond>& leaps, std::int64_t day);

// The line for standard error when [start, end] (UTC seconds from 1970)
// leaves the table, naming how far and what to download; empty when not.
std::string outsideTableNotice(const EarthOrientation& earth, double start, double end);

}  // namespace korvel::passes
