// The time base: the clock reading, the UTC offset and a time offset become
// a day count on an element set's epoch-year scale; the day numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/clock.h"
#include "textio/numbers.h"

namespace korvel {

// Julian Day Number of a date text "mm-dd-yyyy" (year from character 7 on).
std::int32_t julianDayNumber(std::string_view date);
// t: 1.0 is 1 January 0h UT of the epoch year; reads the clock once.
Double dayOfEpochYear(Clock& clock, Single epochYear, Single utcOffset, Single timeOffset);
// The same from a reading already taken.
Double dayOfEpochYear(const ClockReading& reading, Single epochYear, Single utcOffset,
                      Single timeOffset);
// N: 31 December of the year before the epoch year, from 1 January 1978 = 0.
Double dayZeroNumber(Single epochYear);

}  // namespace korvel
