// The time base: clock texts become day counts.
//
// How numbers are computed in the orbit code (this file, propagation.cpp and
// look_angles.cpp): every named quantity has a fixed width, float (Single)
// unless it is one of the few day-spanning or mean-motion quantities kept as
// double. Each step is one formula evaluated entirely in double from its
// inputs, left to right as written (floats widen exactly, library functions
// get doubles), and only its result is rounded, once, to the width of the
// quantity it assigns. The build forbids contraction into fused operations,
// so the rounding of every step is fixed and the results are reproducible
// bit for bit.
#include "orbit/time_base.h"

#include <bit>
#include <cmath>
#include <string>

#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

// A whole number read by the text-to-number rule from part of a text
// (positions from 1), taken to the nearest integer in 16 bits.
std::int16_t wholeField(std::string_view text, int start, int length = 32767) {
  return roundToWhole(parseNumber(middle(text, start, length)));
}

// The day part of t for one date text and epoch year: the days from the
// day before 1 January of the epoch year.
Double dayPart(std::string_view date, Single epochYear) {
  const std::string firstOfYear = "01-01-" + numberText(epochYear);
  const std::int32_t jdn = julianDayNumber(date);
  const std::int32_t jdnFirst = julianDayNumber(firstOfYear);
  return static_cast<Double>(jdn - (jdnFirst - 1));
}

// t without the time offset changes only with the date and time texts, the
// epoch year and the UTC offset. It is remembered for the last of them,
// keyed on the numbers the texts are made from and the exact bits of the
// two values, so that a step in the same second parses and adds nothing
// again; every step then adds only its own time offset.
struct PresentDayCache {
  std::int64_t dateKey = 0;
  std::int32_t timeKey = 0;
  std::uint32_t yearBits = 0, offsetBits = 0;
  bool valid = false;
  Double value = 0;
};

thread_local PresentDayCache presentDayCache;

Double presentDay(const ClockReading& reading, Single epochYear, Single utcOffset) {
  const std::string_view time = reading.time;
  Double t = dayPart(reading.date, epochYear);
  const Double hh = parseNumber(middle(time, 1, 2));
  const Double mm = parseNumber(middle(time, 4, 2));
  const Double ss = parseNumber(middle(time, 7, 2));
  t = t + (hh - static_cast<Double>(utcOffset)) / 24 + mm / 1440 + ss / 86400;
  return t;
}

Double cachedPresentDay(const ClockReading& reading, Single epochYear, Single utcOffset) {
  PresentDayCache& c = presentDayCache;
  const auto yearBits = std::bit_cast<std::uint32_t>(epochYear);
  const auto offsetBits = std::bit_cast<std::uint32_t>(utcOffset);
  if (!c.valid || c.dateKey != reading.dateKey || c.timeKey != reading.timeKey ||
      c.yearBits != yearBits || c.offsetBits != offsetBits) {
    c.value = presentDay(reading, epochYear, utcOffset);
    c.dateKey = reading.dateKey;
    c.timeKey = reading.timeKey;
    c.yearBits = yearBits;
    c.offsetBits = offsetBits;
    c.valid = true;
  }
  return c.value;
}

}  // namespace

std::int32_t julianDayNumber(std::string_view date) {
  std::int16_t m = wholeField(date, 1, 2);
  const std::int16_t d = wholeField(date, 4, 2);
  std::int16_t y = wholeField(date, 7);
  // The year counted from March, so that the leap day ends it.
  if (m > 2) {
    m = static_cast<std::int16_t>(m - 3);
  } else {
    m = static_cast<std::int16_t>(m + 9);
    y = static_cast<std::int16_t>(y - 1);
  }
  const std::int32_t c = y / 100;  // quotient and remainder toward zero
  const std::int32_t r = y % 100;
  return (146097 * c) / 4 + (1461 * r) / 4 + (153 * m + 2) / 5 + d + 1721119;
}

Double dayOfEpochYear(Clock& clock, Single epochYear, Single utcOffset, Single timeOffset) {
  return dayOfEpochYear(readClock(clock), epochYear, utcOffset, timeOffset);
}

Double dayOfEpochYear(const ClockReading& reading, Single epochYear, Single utcOffset,
                      Single timeOffset) {
  Double t = cachedPresentDay(reading, epochYear, utcOffset);
  t = t + static_cast<Double>(timeOffset);
  return t;
}

Double dayZeroNumber(Single epochYear) {
  return std::floor(365.25 * static_cast<Double>(epochYear) - 722099.25) - 366;
}

}  // namespace korvel
