/*
 * Parses a moment by moving a cursor once through the text: date, optional time of day, optional
 * zone. What follows the clock decides the conversion: at the end of the text the system's zone is
 * used through mktime, otherwise a zone must follow and fill the rest. Any departure from the form
 * gives an empty result, and the cursor is never moved back, so a failed part ends the parse.
 */
#include "passes/inputs/time_text.h"

#include <ctime>

#include "geo/calendar.h"

namespace korvel::passes {

namespace {

// A cursor over the text being parsed.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at == text.size(); }
  // The zero at the end matches no digit or separator, so digits() and the separators tried with
  // take() fail there without a bounds check.
  char peek() const { return done() ? '\0' : text[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // Exactly `n` digits.
  std::optional<int> digits(int n) {
    int value = 0;
    for (int i = 0; i < n; ++i) {
      const char c = peek();
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      ++at;
    }
    return value;
  }
};

// The zone part: "Z", "+hh:mm", "+hhmm" or "+hh"; minutes east of UTC.
std::optional<int> zoneOffset(Reader& r) {
  if (r.take('Z') || r.take('z')) return 0;
  const char sign = r.peek();
  if (sign != '+' && sign != '-') return std::nullopt;
  ++r.at;
  const std::optional<int> hours = r.digits(2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  if (!r.done()) {
    // The colon is optional: "+05:30" and "+0530" both give 330 minutes, and "-03" gives -180.
    r.take(':');
    const std::optional<int> m = r.digits(2);
    if (!m) return std::nullopt;
    minutes = *m;
  }
  if (*hours > 23 || minutes > 59) return std::nullopt;
  const int offset = *hours * 60 + minutes;
  return sign == '-' ? -offset : offset;
}

}  // namespace

std::optional<double> parseMoment(std::string_view text, double now) {
  if (text == "now") return now;
  Reader r{text};
  CivilDate date;
  const auto year = r.digits(4);
  if (!year || !r.take('-')) return std::nullopt;
  const auto month = r.digits(2);
  if (!month || !r.take('-')) return std::nullopt;
  const auto day = r.digits(2);
  if (!day) return std::nullopt;
  date = {*year, *month, *day};
  // Checked before any conversion, because mktime would quietly carry a 31 April over into May.
  if (!validDate(date)) return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  double fraction = 0;
  // A date alone skips this block and stands for its midnight.
  if (r.take('T') || r.take('t') || r.take(' ')) {
    const auto h = r.digits(2);
    if (!h || !r.take(':')) return std::nullopt;
    const auto m = r.digits(2);
    if (!m) return std::nullopt;
    hour = *h;
    minute = *m;
    if (r.take(':')) {
      const auto s = r.digits(2);
      if (!s) return std::nullopt;
      second = *s;
      if (r.take('.') || r.take(',')) {
        double scale = 0.1;
        const std::size_t first = r.at;
        while (r.peek() >= '0' && r.peek() <= '9') {
          // Digits add up by falling tenths: ".25" is 2 x 0.1 plus 5 x 0.01. They may be of any
          // number, but a separator without a digit is refused below.
          fraction += (r.peek() - '0') * scale;
          scale /= 10;
          ++r.at;
        }
        if (r.at == first) return std::nullopt;
      }
    }
    // 24:00:00 is the end of the day; a leap second counts as the next one.
    if (hour > 24 || minute > 59 || second > 60) return std::nullopt;
    // So 24:00:00 gives the next day's 00:00:00, and 24:00:01 is refused.
    if (hour == 24 && (minute != 0 || second != 0 || fraction != 0)) return std::nullopt;
  }

  const double clock = ((hour * 60.0 + minute) * 60.0 + second) + fraction;
  if (r.done()) {
    // Local time of the system time zone.
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime find out whether summer time applies on that date; 0 would
    // state that it does not.
    parts.tm_isdst = -1;
    const std::time_t t = std::mktime(&parts);
    // The value -1 is both mktime's failure and the last second before 1970 UTC, so with a local
    // year of 1969 it is taken as a time.
    if (t == static_cast<std::time_t>(-1) && parts.tm_year + 1900 != 1969) return std::nullopt;
    // The broken-down time holds whole seconds only, so the fraction is added after.
    return static_cast<double>(t) + fraction;
  }
  const std::optional<int> offset = zoneOffset(r);
  if (!offset || !r.done()) return std::nullopt;
  // East of UTC the clock is ahead, so the offset is subtracted: 12:00+02:00 is 43200 less 7200,
  // or 36000 seconds into the UTC day. A result below zero or past the day's end simply falls on
  // the neighbouring day.
  return static_cast<double>(daysFromCivil(date)) * SECONDS_PER_DAY + clock - *offset * 60.0;
}

}  // namespace korvel::passes
