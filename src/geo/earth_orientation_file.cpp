/*
 * Reads the text line by line, trying two layouts on each, and builds a table of daily values that
 * must follow one another without a gap. Both line readers return nothing for a line they do not
 * recognise, and such lines are skipped, so headers need no special handling. Once the values are
 * in, a second pass compares neighbouring days: steps of about a second are matched with the known
 * leap seconds, or added as new ones when they lie past the last known.
 */
#include "geo/earth_orientation_file.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "geo/calendar.h"
#include "text/decimal_text.h"

namespace korvel::passes {

namespace {

constexpr std::int64_t MJD_OF_1970 = 40587;

// A carriage return is dropped from the back only, where a CRLF line ending leaves it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::optional<double> number(std::string_view s) { return passes::decimalNumber(trimmed(s)); }

// The range is tested before the cast, so the conversion is exact. A value that is not a number
// differs from its own floor and is refused as well.
std::optional<std::int64_t> wholeDay(std::optional<double> mjd) {
  if (!mjd || *mjd != std::floor(*mjd) || *mjd < 0 || *mjd > 1e6) return std::nullopt;
  return static_cast<std::int64_t>(*mjd);
}

// The common result of both layouts, which lets the parser treat them alike.
struct DayValue {
  std::int64_t mjd = 0;
  double ut1MinusUtc = 0;
};

// Bulletin A: the MJD in columns 8-15, the flag I or P in 58 and UT1-UTC
// in 59-68. Lines past the predictions have no value.
std::optional<DayValue> finalsLine(std::string_view line) {
  // Columns count from 1 and indexes from 0, so column 58 is line[57]. The length test keeps every
  // fixed column read below within the line.
  if (line.size() < 68 || (line[57] != 'I' && line[57] != 'P')) return std::nullopt;
  const std::optional<std::int64_t> mjd = wholeDay(number(line.substr(7, 8)));
  const std::optional<double> value = number(line.substr(58, 10));
  if (!mjd || !value) return std::nullopt;
  return DayValue{*mjd, *value};
}

// EOP C04: year, month, day, (an hour in the newest series,) the MJD, the
// pole's x and y, then UT1-UTC, separated by blanks.
std::optional<DayValue> c04Line(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0; fields.size() < 9;) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    // The last field has no blank after it; the search then gives npos, and the minimum turns that
    // into the line's end.
    const std::size_t stop = std::min(line.find_first_of(" \t\r", at), line.size());
    fields.push_back(line.substr(at, stop - at));
    at = stop;
  }
  if (fields.size() < 7) return std::nullopt;
  const std::optional<double> y = number(fields[0]), m = number(fields[1]), d = number(fields[2]);
  if (!y || !m || !d || *y < 1800 || *y > 9999 || *y != std::floor(*y) || *m < 1 || *m > 12 ||
      *m != std::floor(*m) || *d < 1 || *d > 31 || *d != std::floor(*d))
    return std::nullopt;
  const CivilDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
  if (!validDate(date)) return std::nullopt;
  const std::int64_t mjd = daysFromCivil(date) + MJD_OF_1970;
  // The MJD is looked for in field 3, then in field 4 for lines with an hour, and must match the
  // day computed from the date; that match tells the layouts apart. UT1-UTC lies three fields
  // further on. For 2020 1 1 the match is 58849: found in field 3, it takes the value from field
  // 6.
  for (std::size_t k = 3; k + 3 < fields.size() && k <= 4; ++k) {
    const std::optional<double> value = number(fields[k]);
    if (value && std::floor(*value) == static_cast<double>(mjd)) {
      const std::optional<double> ut1 = number(fields[k + 3]);
      if (!ut1) return std::nullopt;
      return DayValue{mjd, *ut1};
    }
  }
  return std::nullopt;
}

std::string dateOf(std::int64_t day) {
  const CivilDate d = civilFromDays(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

Failure failure(std::string text) { return {std::move(text)}; }

}  // namespace

Result<EarthOrientation> parseEarthOrientation(std::string_view text, const std::string& name,
                                               const std::vector<LeapSecond>& known) {
  EarthOrientation table;
  table.source = name;
  table.leaps = known;
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t stop = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, stop - at);
    at = stop + 1;
    ++lineNumber;
    std::optional<DayValue> v = finalsLine(line);
    if (!v) v = c04Line(line);
    if (!v) continue;
    const std::int64_t day = v->mjd - MJD_OF_1970;
    if (std::fabs(v->ut1MinusUtc) > 1)
      return failure("line " + std::to_string(lineNumber) + " gives UT1-UTC " +
                     std::to_string(v->ut1MinusUtc) + " s, more than a second");
    if (table.ut1MinusUtc.empty()) {
      table.firstDay = day;
    } else {
      // The table stores only its first day and finds a value's day by its index, so a gap, a
      // repeat or a step back would shift all later values and is refused.
      const std::int64_t expected =
          table.firstDay + static_cast<std::int64_t>(table.ut1MinusUtc.size());
      if (day != expected)
        return failure("line " + std::to_string(lineNumber) + " gives " + dateOf(day) +
                       " where the days before it lead to " + dateOf(expected));
    }
    table.ut1MinusUtc.push_back(v->ut1MinusUtc);
  }
  if (table.ut1MinusUtc.size() < 2)
    return failure(
        "no daily UT1-UTC values in it (an IERS finals2000A.all, finals.all or EOP "
        "C04 file is expected)");
  // Every jump of UT1-UTC by a second must be a leap second: one of those
  // known, or one past them that the file is newer to know.
  for (std::size_t i = 0; i + 1 < table.ut1MinusUtc.size(); ++i) {
    const std::int64_t day = table.firstDay + static_cast<std::int64_t>(i);
    const int leap = taiMinusUtc(table.leaps, day + 1) - taiMinusUtc(table.leaps, day);
    // The change that remains after a known leap second is taken out. A known one that the values
    // do not show leaves about a whole second here, and fails below.
    const double step = table.ut1MinusUtc[i + 1] - table.ut1MinusUtc[i] - leap;
    if (std::fabs(step) < 0.5) continue;
    const bool newer = table.leaps.empty() || day + 1 > table.leaps.back().day;
    // A large step passes only where no leap second is known for that midnight, the midnight is
    // past the last known one, and the size is within 0.1 s of one second.
    if (leap != 0 || !newer || std::fabs(std::fabs(step) - 1) > 0.1)
      return failure("UT1-UTC changes by " + std::to_string(step + leap) + " s from " +
                     dateOf(day) + " to " + dateOf(day + 1) +
                     (leap != 0 ? ", across a leap second it does not show"
                                : ", a jump that is no leap second"));
    // A step from -0.4 to 0.6 raises TAI-UTC by one from the next day on; a downward step lowers
    // it. The new day is later than the last entry, so appending keeps the order that
    // taiMinusUtc's search needs.
    table.leaps.push_back({day + 1, taiMinusUtc(table.leaps, day) + (step > 0 ? 1 : -1)});
  }
  return table;
}

}  // namespace korvel::passes
