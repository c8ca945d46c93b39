/*
 * Turns UTC seconds into ISO 8601 or table text, to a tenth of a second, and records a zone's
 * changes so that many moments can be converted without the C library. A moment is rounded and
 * split by tenthsOf, gets its calendar fields from localParts (system zone) or partsAtOffset (a
 * known offset), and is written by appendDateTime. The overloads taking a LocalZone look up the
 * offset with spanOf and fall back to the C library when the moment lies outside the window.
 */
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

// Rounds to whole tenths before splitting, so that a carry reaches the seconds: 59.96 becomes 600
// tenths, hence 60 and tenth 0, never a tenth of 10.
Tenths tenthsOf(double unixSeconds) {
  const auto tenths = static_cast<std::int64_t>(std::floor(unixSeconds * 10 + 0.5));
  std::int64_t seconds = tenths / 10;
  std::int64_t rest = tenths % 10;
  // Integer division cuts toward zero, so a moment before 1970 can leave a negative rest.
  // Borrowing a second keeps the tenth in 0 to 9: -0.3 gives -3 tenths, then second -1 and tenth
  // 7.
  if (rest < 0) {
    rest += 10;
    seconds -= 1;
  }
  return {seconds, static_cast<int>(rest)};
}

// Two digits of a field known to lie in 0 to 99.
char* twoDigits(char* p, int v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

// "2008-09-20T18:52:07.3" with `separator` before the time.
void appendDateTime(std::string& out, const std::tm& t, int tenth, char separator) {
  const int year = t.tm_year + 1900;
  char text[64];
  // The fast path below writes the year as two pairs of digits, which only 0 to 9999 fits; other
  // years take the slower snprintf.
  if (year < 0 || year > 9999) {
    const int n =
        std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d.%d", year, t.tm_mon + 1,
                      t.tm_mday, separator, t.tm_hour, t.tm_min, t.tm_sec, tenth);
    out.append(text, static_cast<std::size_t>(n));
    return;
  }
  char* p = twoDigits(twoDigits(text, year / 100), year % 100);
  *p++ = '-';
  p = twoDigits(p, t.tm_mon + 1);
  *p++ = '-';
  p = twoDigits(p, t.tm_mday);
  *p++ = separator;
  p = twoDigits(p, t.tm_hour);
  *p++ = ':';
  p = twoDigits(p, t.tm_min);
  *p++ = ':';
  p = twoDigits(p, t.tm_sec);
  *p++ = '.';
  *p++ = static_cast<char>('0' + tenth);
  out.append(text, static_cast<std::size_t>(p - text));
}

// Callers also read tm_gmtoff and tm_zone from the result, which partsAtOffset cannot supply in
// full: it leaves tm_zone null.
std::tm localParts(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

// The calendar fields of a moment shifted by an offset, without the C library.
std::tm partsAtOffset(std::int64_t seconds, long offset) {
  const std::int64_t local = seconds + offset;
  // Rounds the day down, also before 1970, so that inDay stays in 0 to 86399. For local = -1 the
  // day is -1 and inDay 86399, which is 23:59:59 on 1969-12-31.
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
  // Both ends of the window count as inside. The pointer returned points into zone.spans, so it
  // lasts only as long as they stay unchanged.
  if (zone.spans.empty() || seconds < zone.start || seconds > zone.end) return nullptr;
  // Finds the first span that begins after the moment; the one before it holds the moment. A
  // moment exactly on a change thus belongs to the new span.
  const auto after = std::upper_bound(zone.spans.begin(), zone.spans.end(), seconds,
                                      [](std::int64_t s, const ZoneSpan& z) { return s < z.from; });
  return after == zone.spans.begin() ? nullptr : &*(after - 1);
}

// "+05:30", "-04:00"; old local mean times have seconds: "-04:56:02".
void appendOffset(std::string& out, long offset) {
  const long size = offset < 0 ? -offset : offset;
  char zone[64];
  char* p = zone;
  *p++ = offset < 0 ? '-' : '+';
  // twoDigits cannot hold 100 hours or more, so such an offset goes through snprintf; its size is
  // one less because the sign is already written.
  if (size / 3600 >= 100) {
    p += std::snprintf(p, sizeof zone - 1, "%02ld:%02ld", size / 3600, size / 60 % 60);
  } else {
    p = twoDigits(p, static_cast<int>(size / 3600));
    *p++ = ':';
    p = twoDigits(p, static_cast<int>(size / 60 % 60));
  }
  if (size % 60 != 0) {
    *p++ = ':';
    p = twoDigits(p, static_cast<int>(size % 60));
  }
  out.append(zone, static_cast<std::size_t>(p - zone));
}

}  // namespace

std::string utcText(double unixSeconds) {
  std::string out;
  appendUtcText(out, unixSeconds);
  return out;
}

void appendUtcText(std::string& out, double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  appendDateTime(out, partsAtOffset(t.seconds, 0), t.tenth, 'T');
  out += 'Z';
}

std::string localText(double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  const std::tm parts = localParts(t.seconds);
  std::string out;
  appendDateTime(out, parts, t.tenth, 'T');
  appendOffset(out, parts.tm_gmtoff);
  return out;
}

LocalTableTime localTableTime(double unixSeconds) {
  const Tenths t = tenthsOf(unixSeconds);
  const std::tm parts = localParts(t.seconds);
  LocalTableTime local{{}, parts.tm_zone ? parts.tm_zone : ""};
  appendDateTime(local.dateTime, parts, t.tenth, ' ');
  return local;
}

LocalZone localZoneOver(double start, double end) {
  constexpr std::int64_t HOUR = 3600;
  LocalZone zone;
  // The extra hour on each side lets moments slightly outside the range asked for still be
  // answered from the spans.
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
    // Refers into zone.spans, so it must not be used after the push_back below, which may move the
    // elements.
    const ZoneSpan& current = zone.spans.back();
    if (later.offset != current.offset || later.abbreviation != current.abbreviation) {
      // Bisects with `same` still in the current span and `changed` already past the change. When
      // they are one second apart, `changed` is the first second of the new span; an hour takes at
      // most 12 halvings.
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
  // A single span starting at the window's start is enough for spanOf to find offset 0 anywhere in
  // it. The bounds of 2^50 seconds leave room for the multiplications by 10 and for an added
  // offset in 64 bits.
  zone.start = -(std::int64_t{1} << 50);
  zone.end = std::int64_t{1} << 50;
  zone.spans.push_back({zone.start, 0, "UTC"});
  return zone;
}

std::string localText(double unixSeconds, const LocalZone& zone) {
  std::string out;
  appendLocalText(out, unixSeconds, zone);
  return out;
}

void appendLocalText(std::string& out, double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  if (!span) {
    out += localText(unixSeconds);
    return;
  }
  appendDateTime(out, partsAtOffset(t.seconds, span->offset), t.tenth, 'T');
  appendOffset(out, span->offset);
}

LocalTableTime localTableTime(double unixSeconds, const LocalZone& zone) {
  LocalTableTime local;
  // The view returned is copied into the string here, so the result does not depend on the zone's
  // lifetime.
  local.zone = appendLocalTableTime(local.dateTime, unixSeconds, zone);
  return local;
}

std::string_view appendLocalTableTime(std::string& out, double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  if (!span) {
    const std::tm parts = localParts(t.seconds);
    appendDateTime(out, parts, t.tenth, ' ');
    return parts.tm_zone ? parts.tm_zone : "";
  }
  appendDateTime(out, partsAtOffset(t.seconds, span->offset), t.tenth, ' ');
  // Converts to a view of the string inside `zone`, not a copy: the zone must outlive the use of
  // it.
  return span->abbreviation;
}

// Rounds as the text functions do, so the offset matches the one printed: 0.04 s before a change
// already counts as the change itself.
long localOffsetAt(double unixSeconds, const LocalZone& zone) {
  const Tenths t = tenthsOf(unixSeconds);
  const ZoneSpan* span = spanOf(zone, t.seconds);
  return span ? span->offset : localParts(t.seconds).tm_gmtoff;
}

}  // namespace korvel::passes
