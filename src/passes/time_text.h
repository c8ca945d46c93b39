// Moments as text: ISO 8601 in UTC and in the system time zone (to a tenth
// of a second), and the moments a user may give.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace korvel::passes
