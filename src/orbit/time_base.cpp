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

// The day part changes only with the date text or the epoch year, and the
// time fields only with the time text; each is remembered for the last
// reading so that a step that reads the same second parses nothing again.
struct DayPartCache {
  std::string date;
  std::uint32_t yearBits = 0;
  bool valid = false;
  Double value = 0;
};

struct TimeFieldCache {
  std::string time;
  bool valid = false;
  Double hh = 0, mm = 0, ss = 0;
};

thread_local DayPartCache dayCache;
thread_local TimeFieldCache timeCache;

Double cachedDayPart(const std::string& date, Single epochYear) {
  const auto bits = std::bit_cast<std::uint32_t>(epochYear);
  if (!dayCache.valid || dayCache.yearBits != bits || dayCache.date != date) {
    dayCache.value = dayPart(date, epochYear);
    dayCache.date = date;
    dayCache.yearBits = bits;
    dayCache.valid = true;
  }
  return dayCache.value;
}

const TimeFieldCache& cachedTimeFields(const std::string& time) {
  if (!timeCache.valid || timeCache.time != time) {
    timeCache.hh = parseNumber(middle(time, 1, 2));
    timeCache.mm = parseNumber(middle(time, 4, 2));
    timeCache.ss = parseNumber(middle(time, 7, 2));
    timeCache.time = time;
    timeCache.valid = true;
  }
  return timeCache;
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
  Double t = cachedDayPart(reading.date, epochYear);
  const TimeFieldCache& f = cachedTimeFields(reading.time);
  t = t + (f.hh - static_cast<Double>(utcOffset)) / 24 + f.mm / 1440 + f.ss / 86400;
  t = t + static_cast<Double>(timeOffset);
  return t;
}

Double dayZeroNumber(Single epochYear) {
  return std::floor(365.25 * static_cast<Double>(epochYear) - 722099.25) - 366;
}

}  // namespace korvel
