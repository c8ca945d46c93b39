#include "passes/inputs/time_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "geo/calendar.h"

namespace korvel::passes {

namespace {

// A moment cut into whole seconds and tenths, rounded to the nearest tenth.
struct Tenths {
  std::int64_t seconds = 0;
  int tenth = 0;
};

Tenths tenthsOf(double unixSeconds) {
  const auto tenths = static_cast<std::int64_t>(std::floor(unixSeconds * 10 + 0.5));
  std::int64_t seconds = tenths / 10;
  std::int64_t rest = tenths % 10;
  if (rest < 0) {
    rest += 10;
    seconds -= 1;
  }
  return {seconds, static_cast<int>(rest)};
}

std::string dateTimeText(const std::tm& t, int tenth, char separator) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d.%d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, separator, t.tm_hour, t.tm_min, t.tm_sec, tenth);
  return text;
}

std::tm localParts(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

// The calendar fields of a moment shifted by an offset, without the C library.
std::tm partsAtOffset(std::int64_t seconds, long offset) {
  const std::int64_t local = seconds + offset;
  const std::int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  const std::int64_t inDay = local - days * 86400;
  const CivilDate date = civilFromDays(days);
  std::tm parts{};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  parts.tm_mday = date.day;
  parts.tm_hour = static_cast<int>(inDay / 3600);
  parts.tm_min = static_cast<int>(inDay / 60 % 60);
  parts.tm_sec = static_cast<int>(inDay % 60);
  parts.tm_gmtoff = offset;
  return parts;
}

// The span of the zone holding a moment, or none outside its window.
const ZoneSpan* spanOf(const LocalZone& zone, std::int64_t seconds) {
  if (zone.spans.empty() || seconds < zone.start || seconds > zone.end) return nullptr;
  const auto after = std::upper_bound(zone.spans.begin(), zone.spans.end(), seconds,
                                      [](std::int64_t s, const ZoneSpan& z) { return s < z.from; });
  return after == zone.spans.begin() ? nullptr : &*(after - 1);
}

std::string offsetText(long offset) {
  const long size = offset < 0 ? -offset : offset;
  char zone[64];
  if (size % 60 == 0) {
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', size / 3600,
                  size / 60 % 60);
  } else {
    // Old local mean times have seconds in their offset.
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld:%02ld", offset < 0 ? '-' : '+', size / 3600,
                  size / 60 % 60, size % 60);
  }
  return zone;
}

// A cursor over the text being parsed.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at == text.size(); }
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
  if (!validDate(date)) return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  double fraction = 0;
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
          fraction += (r.peek() - '0') * scale;
          scale /= 10;
          ++r.at;
        }
        if (r.at == first) return std::nullopt;
      }
    }
    // 24:00:00 is the end of the day; a leap second counts as the next one.
    if (hour > 24 || minute > 59 || second > 60) return std::nullopt;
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
    parts.tm_isdst = -1;
    const std::time_t t = std::mktime(&parts);
    if (t == static_cast<std::time_t>(-1) && parts.tm_year + 1900 != 1969) return std::nullopt;
    return static_cast<double>(t) + fraction;
  }
  const std::optional<int> offset = zoneOffset(r);
  if (!offset || !r.done()) return std::nullopt;
  return static_cast<double>(daysFromCivil(date)) * SECONDS_PER_DAY + clock - *offset * 60.0;
}

std::string utcText(double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  return dateTimeText(partsAtOffset(t.seconds, 0), t.tenth, 'T') + "Z";
}

std::string localText(double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  const std::tm parts = localParts(t.seconds);
  return dateTimeText(parts, t.tenth, 'T') + offsetText(parts.tm_gmtoff);
}

LocalTableTime localTableTime(double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  const std::tm parts = localParts(t.seconds);
  return {dateTimeText(parts, t.tenth, ' '), parts.tm_zone ? parts.tm_zone : ""};
}

LocalZone localZoneOver(double start, double end) {
  constexpr std::int64_t HOUR = 3600;
  LocalZone zone;
  zone.start = static_cast<std::int64_t>(std::floor(start)) - HOUR;
  zone.end = static_cast<std::int64_t>(std::ceil(end)) + HOUR;
  auto spanAt = [](std::int64_t s) {
    const std::tm parts = localParts(s);
    return ZoneSpan{s, parts.tm_gmtoff, parts.tm_zone ? parts.tm_zone : ""};
  };
  zone.spans.push_back(spanAt(zone.start));
  // Hour by hour; a change is narrowed down to its second. Zones change
  // at most a few times a year, never twice within an hour.
  for (std::int64_t s = zone.start; s < zone.end;) {
    const std::int64_t next = std::min(s + HOUR, zone.end);
    const ZoneSpan later = spanAt(next);
    const ZoneSpan& current = zone.spans.back();
    if (later.offset != current.offset || later.abbreviation != current.abbreviation) {
      std::int64_t same = s, changed = next;
      while (changed - same > 1) {
        const std::int64_t middle = same + (changed - same) / 2;
        const ZoneSpan m = spanAt(middle);
        if (m.offset == current.offset && m.abbreviation == current.abbreviation) {
          same = middle;
        } else {
          changed = middle;
        }
      }
      zone.spans.push_back(spanAt(changed));
    }
    s = next;
  }
  return zone;
}

LocalZone utcZone() {
  LocalZone zone;
  zone.start = -(std::int64_t{1} << 50);
  zone.end = std::int64_t{1} << 50;
  zone.spans.push_back({zone.start, 0, "UTC"});
  return zone;
}

std::string localText(double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  if (!span) return localText(unixSeconds);
  return dateTimeText(partsAtOffset(t.seconds, span->offset), t.tenth, 'T') +
         offsetText(span->offset);
}

LocalTableTime localTableTime(double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  if (!span) return localTableTime(unixSeconds);
  return {dateTimeText(partsAtOffset(t.seconds, span->offset), t.tenth, ' '), span->abbreviation};
}

long localOffsetAt(double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  return span ? span->offset : localParts(t.seconds).tm_gmtoff;
}

}  // namespace korvel::passes
