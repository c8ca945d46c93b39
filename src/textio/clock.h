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
  std::string date;             // "mm-dd-yyyy"
  std::string time;             // "hh:mm:ss", rounded to the nearest second
  Single secondsSinceMidnight;  // in hundredths
  // The same moment as numbers (the texts are made from these).
  LocalTime local;
  // The numbers the two texts are made from, packed: equal keys, equal
  // texts. A caller that keeps what it made of a reading's texts compares
  // these instead of the texts.
  std::int64_t dateKey = 0;
  std::int32_t timeKey = 0;
};

struct Clock {
  // When set, every reading is this moment.
  std::optional<LocalTime> fixed;
  // Cache of the last reading's texts, keyed by the half second they were
  // read in (the time text rounds to the nearest second).
  std::int64_t cachedHalfSecond = INT64_MIN;
  std::optional<LocalTime> cachedFixed;
  ClockReading cached{};
};

// The clock's reading now. The reference is to the clock's own cache, so it
// holds until the next reading; the engine reads the clock on every call.
const ClockReading& readClock(Clock& clock);
// The texts of a local time, as the clock gives them.
ClockReading clockReadingOf(const LocalTime& t);

}  // namespace korvel
