#include "textio/clock.h"

#include <time.h>

#include <climits>
#include <cstdio>

namespace korvel {

namespace {

// Date and time texts of a moment; the time is rounded to the nearest
// second and reads "24:00:00" from 23:59:59.5 on, the date staying put.
void makeTexts(ClockReading& r) {
  const LocalTime& t = r.local;
  const int month = t.month % 100, day = t.day % 100, year = t.year % 10000;
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
  r.date = date;
  // Each field lies within -9999..9999 (the year) or -99..99: one key.
  r.dateKey = (static_cast<std::int64_t>(year + 10000) * 200 + (month + 100)) * 200 + (day + 100);
  const int seconds = t.hour * 3600 + t.minute * 60 + t.second + (t.hundredths >= 50 ? 1 : 0);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", (seconds / 3600) % 100, (seconds / 60) % 60,
                seconds % 60);
  r.time = time;
  r.timeKey = seconds;
}

Single secondsOf(const LocalTime& t) {
  return static_cast<Single>((t.hour * 3600 + t.minute * 60 + t.second) +
                             static_cast<Double>(t.hundredths) / 100.0);
}

}  // namespace

ClockReading clockReadingOf(const LocalTime& t) {
  ClockReading r;
  r.local = t;
  makeTexts(r);
  r.secondsSinceMidnight = secondsOf(t);
  return r;
}

const ClockReading& readClock(Clock& clock) {
  if (clock.fixed) {
    if (clock.cachedFixed != clock.fixed) {
      clock.cached = clockReadingOf(*clock.fixed);
      clock.cachedFixed = clock.fixed;
      clock.cachedHalfSecond = INT64_MIN;
    }
    return clock.cached;
  }
  clock.cachedFixed.reset();
  // The kernel's coarse real-time clock: it moves in steps of a few
  // milliseconds (the PC's own clock ticked every 55), which the hundredths
  // can show, at a fifth of the cost of the fine one; the engine reads the
  // clock on every computation.
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const std::int64_t second = now.tv_sec;
  const int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  // The texts change only with the whole second (and its half, by rounding).
  const std::int64_t key = second * 2 + (hundredths >= 50 ? 1 : 0);
  if (key != clock.cachedHalfSecond) {
    const time_t t = static_cast<time_t>(second);
    tm local{};
    localtime_r(&t, &local);
    LocalTime lt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                 local.tm_min,         local.tm_sec,     hundredths};
    clock.cached = clockReadingOf(lt);
    clock.cachedHalfSecond = key;
  }
  if (clock.cached.local.hundredths != hundredths) {
    clock.cached.local.hundredths = hundredths;
    clock.cached.secondsSinceMidnight = secondsOf(clock.cached.local);
  }
  return clock.cached;
}

}  // namespace korvel
