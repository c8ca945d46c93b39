// The computer's clock: the local date and time of one reading, or a fixed
// reading that tests set.
#pragma once

#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "textio/numbers.h"

namespace korvel {

struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int hundredths = 0;
  bool operator==(const LocalTime&) const = default;
};

// One reading of the clock, all three texts from the same moment.
struct ClockReading {
  std::string date;              // "mm-dd-yyyy"
  std::string time;              // "hh:mm:ss", rounded to the nearest second
  Single secondsSinceMidnight;   // in hundredths
  // The same moment as numbers (the texts are made from these).
  LocalTime local;
  // Whole seconds of the reading since the epoch, for caching by callers.
  std::int64_t stamp = 0;
};

struct Clock {
  // When set, every reading is this moment.
  std::optional<LocalTime> fixed;
  // Cache of the texts of the last second read.
  std::int64_t cachedSecond = INT64_MIN;
  std::optional<LocalTime> cachedFixed;
  ClockReading cached{};
};

ClockReading readClock(Clock& clock);
// The texts of a local time, as the clock gives them.
ClockReading clockReadingOf(const LocalTime& t);

}  // namespace korvel
