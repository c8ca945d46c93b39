// Moments as text: ISO 8601 in UTC and in the system time zone (to a tenth
// of a second), and the moments a user may give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::passes {

// "now" (the moment given), or an ISO 8601 date and time: "2008-09-20T12:00:00Z",
// with an offset ("...T08:00:00-04:00", "+0200", "+02"), or without one in the
// system time zone; seconds and their fraction, and the time itself, may be
// left out; a blank may stand for the "T". Empty when the text is none of these.
std::optional<double> parseMoment(std::string_view text, double now);

// "2008-09-20T22:52:07.3Z"
std::string utcText(double unixSeconds);
// "2008-09-20T18:52:07.3-04:00", in the system time zone.
std::string localText(double unixSeconds);
// "2008-09-20 18:52:07.3" and the zone's abbreviation ("EDT"), for tables.
struct LocalTableTime {
  std::string dateTime;
  std::string zone;
};
LocalTableTime localTableTime(double unixSeconds);

// The system time zone over a window, read once: the offset and the
// abbreviation from each change on. Turning many moments into local time
// through it needs neither the C library's zone lock nor its state.
struct ZoneSpan {
  std::int64_t from = 0;  // UTC seconds from 1970
  long offset = 0;        // seconds east of UTC
  std::string abbreviation;
};
struct LocalZone {
  std::int64_t start = 0, end = 0;  // the window it holds, UTC seconds
  std::vector<ZoneSpan> spans;      // in time order, the first from `start`
};
LocalZone localZoneOver(double start, double end);
// UTC as a zone, at every moment: for --utc.
LocalZone utcZone();
// The same texts as above, through the zone; moments outside its window
// ask the C library.
std::string localText(double unixSeconds, const LocalZone& zone);
LocalTableTime localTableTime(double unixSeconds, const LocalZone& zone);
// The same texts added to the end of `out`, without a string of their own;
// a table's time gives back the zone's abbreviation (held by `zone`, or
// by the C library outside its window).
void appendUtcText(std::string& out, double unixSeconds);
void appendLocalText(std::string& out, double unixSeconds, const LocalZone& zone);
std::string_view appendLocalTableTime(std::string& out, double unixSeconds, const LocalZone& zone);
// Seconds east of UTC at a moment, through the zone.
long localOffsetAt(double unixSeconds, const LocalZone& zone);

}  // namespace korvel::passes
