/*
 * Turns the text values of one OMM record into an SGP4 element set, or into the reason why the
 * record is not used. A reader looks up each name with ommKeyOf and stores its value through give
 * or giveNonText; elementsOfOmm then checks and converts the whole record, and ommRecordLabel
 * names it in a warning. Conversion goes from structure (repeated or missing keys) to number
 * syntax and then to ranges, and the first failing stage gives the reason. The stored values are
 * views, so the text behind them must live until the conversion is done.
 */
#include "elements_io/omm_fields.h"

#include <charconv>

#include "sgp4/catalog_number.h"

namespace korvel::elements_io {
namespace {

// In the order of OmmKey, because a position here is cast to a key and back. A name left out at
// the end would be an empty entry, which an empty key would then match.
constexpr std::array<std::string_view, OmmFields::COUNT> KEY_NAMES = {
    "OBJECT_NAME",     "OBJECT_ID",           "EPOCH",
    "MEAN_MOTION",     "ECCENTRICITY",        "INCLINATION",
    "RA_OF_ASC_NODE",  "ARG_OF_PERICENTER",   "MEAN_ANOMALY",
    "EPHEMERIS_TYPE",  "CLASSIFICATION_TYPE", "NORAD_CAT_ID",
    "ELEMENT_SET_NO",  "REV_AT_EPOCH",        "BSTAR",
    "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT",    "MEAN_ELEMENT_THEORY"};

// Keys not listed may be absent: the counts and MEAN_MOTION_DDOT then become 0, the classification
// 'U', and the name and designator stay empty.
constexpr OmmKey REQUIRED[] = {OmmKey::Epoch,        OmmKey::MeanMotion,  OmmKey::Eccentricity,
                               OmmKey::Inclination,  OmmKey::RaOfAscNode, OmmKey::ArgOfPericenter,
                               OmmKey::MeanAnomaly,  OmmKey::NoradCatId,  OmmKey::Bstar,
                               OmmKey::MeanMotionDot};

std::size_t at(OmmKey key) { return static_cast<std::size_t>(key); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal number: optional sign, digits with at most one point, an
// optional exponent (e or E, sign, digits). Nothing else, no "inf".
std::optional<double> decimalOf(std::string_view s) {
  // from_chars takes no leading plus, so it is dropped before the scan.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::size_t i = (!s.empty() && s.front() == '-') ? 1 : 0;
  int digits = 0;
  bool point = false;
  // A second point ends the loop, so "1.2.3" stops before ".3" and is refused by the length test
  // below.
  for (; i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
    if (s[i] == '.')
      point = true;
    else
      ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (i == first) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Well-formed text can still be too large for a double, such as "1e999"; from_chars reports that
  // as an error.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Takes digits only, so a sign or a point ("12.0") gives nothing. Leading zeros count towards the
// twelve characters allowed.
std::optional<long> countOf(std::string_view s) {
  if (s.empty() || s.size() > 12) return std::nullopt;
  long value = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Checks neither digits nor overflow: callers pass short pieces that digitsAt has already
// accepted.
int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// An ISO time "YYYY-MM-DDThh:mm:ss[.f...]" or "YYYY-DDDThh:mm:ss[.f...]",
// optionally ending in "Z": the year and the day of the year with its
// fraction (1.0 = 1 January 0h).
bool epochOf(std::string_view s, int& year, double& day) {
  if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
  const std::size_t t = s.find('T');
  if (t == std::string_view::npos) return false;
  const std::string_view date = s.substr(0, t), time = s.substr(t + 1);
  // Tests the length before reading, so a short date or time is refused instead of being read past
  // its end.
  const auto digitsAt = [](std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
      if (!isDigit(text[i])) return false;
    return true;
  };
  if (!digitsAt(date, 0, 4) || date.size() < 5 || date[4] != '-') return false;
  year = digitsValue(date.substr(0, 4));
  if (year < 1901 || year > 2099) return false;
  static constexpr int MONTH_DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dayOfYear = 0;
  // The length tells the two date forms apart: ten characters for a calendar date, eight for a day
  // of the year.
  if (date.size() == 10 && date[7] == '-' && digitsAt(date, 5, 2) && digitsAt(date, 8, 2)) {
    const int month = digitsValue(date.substr(5, 2)), dayOfMonth = digitsValue(date.substr(8, 2));
    if (month < 1 || month > 12) return false;
    const int length = MONTH_DAYS[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (dayOfMonth < 1 || dayOfMonth > length) return false;
    // Adds the full months before this one. For 2026-07-01 they give 181, and the day of the month
    // makes it day 182.
    for (int m = 1; m < month; ++m) dayOfYear += MONTH_DAYS[m - 1] + (m == 2 && leapYear(year));
    dayOfYear += dayOfMonth;
  } else if (date.size() == 8 && digitsAt(date, 5, 3)) {
    dayOfYear = digitsValue(date.substr(5, 3));
    if (dayOfYear < 1 || dayOfYear > (leapYear(year) ? 366 : 365)) return false;
  } else {
    return false;
  }
  if (time.size() < 8 || !digitsAt(time, 0, 2) || time[2] != ':' || !digitsAt(time, 3, 2) ||
      time[5] != ':' || !digitsAt(time, 6, 2))
    return false;
  const int h = digitsValue(time.substr(0, 2)), m = digitsValue(time.substr(3, 2)),
            sec = digitsValue(time.substr(6, 2));
  // Second 60 is let through for leap seconds; 23:59:60 comes out as 0h of the next day.
  if (h > 23 || m > 59 || sec > 60) return false;
  double fraction = 0;
  if (time.size() > 8) {
    const std::string_view rest = time.substr(8);
    // A point must be followed by at least one digit, and by nothing but digits.
    if (rest.size() < 2 || rest[0] != '.' || !digitsAt(rest, 1, rest.size() - 1)) return false;
    const std::string text = "0" + std::string(rest);
    std::from_chars(text.data(), text.data() + text.size(), fraction);
  }
  const double seconds = h * 3600.0 + m * 60.0 + sec + fraction;
  // 2026-07-01T12:00:00 is day 182 plus 43200 / 86400, so 182.5.
  day = dayOfYear + seconds / 86400.0;
  return true;
}

// "OBJECT_ID" 1998-067A as the two-line designator 98067A.
std::string designatorOf(std::string_view id) {
  // An identifier of another shape, such as one already written 98067A or an empty one, passes
  // through unchanged.
  if (id.size() >= 9 && id[4] == '-' && isDigit(id[2]) && isDigit(id[3]))
    return std::string(id.substr(2, 2)) + std::string(id.substr(5));
  return std::string(id);
}

// Cut at 40 characters so that a long bad value cannot swell the warning.
std::string quoted(std::string_view s) { return "\"" + std::string(s.substr(0, 40)) + "\""; }

}  // namespace

// The match is exact, case included, so blanks and namespace prefixes must be gone before the
// call.
std::optional<OmmKey> ommKeyOf(std::string_view name) {
  for (std::size_t i = 0; i < KEY_NAMES.size(); ++i)
    if (KEY_NAMES[i] == name) return static_cast<OmmKey>(i);
  return std::nullopt;
}

std::string_view ommKeyName(OmmKey key) { return KEY_NAMES[at(key)]; }

// A later value overwrites the earlier one, but the first key seen twice stays in repeated, which
// makes elementsOfOmm refuse the record. An empty value counts as given here.
void OmmFields::give(OmmKey key, std::string_view value) {
  if (given[at(key)] && !repeated) repeated = key;
  given[at(key)] = true;
  values[at(key)] = trimmed(value);
}

// Goes through give so that a repeat is still noticed. The flag makes the key count as present, so
// a required number is reported as not a number instead of missing.
void OmmFields::giveNonText(OmmKey key) {
  give(key, {});
  notText[at(key)] = true;
}

// The number is written anew, so "00025544" reads 25544. addRecord parses it back from after the
// first blank, so the form of this label must not change alone.
std::string ommRecordLabel(const OmmFields& fields) {
  const std::string_view id = fields.values[at(OmmKey::NoradCatId)];
  const std::optional<long> number = countOf(id);
  if (!number || *number > sgp4::LARGEST_CATALOG_NUMBER) return {};
  return "NORAD_CAT_ID " + std::to_string(*number);
}

// Writes to problem only when it returns nothing.
std::optional<sgp4::TwoLineElements> elementsOfOmm(const OmmFields& fields, std::string& problem) {
  const auto value = [&](OmmKey k) { return fields.values[at(k)]; };
  // A key given with empty text counts as absent, while one whose value was no text counts as
  // present.
  const auto has = [&](OmmKey k) {
    return fields.given[at(k)] && (fields.notText[at(k)] || !fields.values[at(k)].empty());
  };
  const auto fail = [&](std::string reason) -> std::optional<sgp4::TwoLineElements> {
    problem = std::move(reason);
    return std::nullopt;
  };
  if (fields.repeated)
    return fail(std::string(ommKeyName(*fields.repeated)) + " is given twice in one record");
  // The theory is optional, but when present it must be exactly "SGP4".
  if (has(OmmKey::MeanElementTheory) && value(OmmKey::MeanElementTheory) != "SGP4")
    return fail("MEAN_ELEMENT_THEORY " + quoted(value(OmmKey::MeanElementTheory)) + " is not SGP4");
  // Gathers all the missing keys, so that one warning names them together.
  std::string missing;
  for (OmmKey k : REQUIRED)
    if (!has(k)) missing += (missing.empty() ? "" : ", ") + std::string(ommKeyName(k));
  if (!missing.empty()) return fail("missing " + missing);

  sgp4::TwoLineElements set;
  // Keeps the first value that fails to convert. The conversions return a fallback and carry on,
  // so bad must be tested before any of their results is trusted.
  std::string bad;
  const auto number = [&](OmmKey k, double fallback) {
    if (!has(k)) return fallback;
    const std::optional<double> v = fields.notText[at(k)] ? std::nullopt : decimalOf(value(k));
    if (!v && bad.empty())
      bad = std::string(ommKeyName(k)) + " " + quoted(value(k)) + " is not a number";
    return v.value_or(fallback);
  };
  const auto count = [&](OmmKey k) -> long {
    if (!has(k)) return 0;
    const std::optional<long> v = fields.notText[at(k)] ? std::nullopt : countOf(value(k));
    if (!v && bad.empty())
      bad = std::string(ommKeyName(k)) + " " + quoted(value(k)) + " is not a whole number";
    return v.value_or(0);
  };
  // Judged before the other numbers, so that a set for another propagator is refused for that
  // reason and not for some other value.
  if (has(OmmKey::EphemerisType)) {
    const long type = count(OmmKey::EphemerisType);
    if (!bad.empty()) return fail(bad);
    if (type > 3)
      return fail("EPHEMERIS_TYPE " + std::to_string(type) +
                  " is an element set of another propagator, not SGP4");
    set.ephemerisType = static_cast<int>(type);
  }
  const long catalog = count(OmmKey::NoradCatId);
  // Keeps the last six digits so that the value fits an int: 1234567 becomes 234567.
  set.elementSetNumber = static_cast<int>(count(OmmKey::ElementSetNo) % 1000000);
  set.revolutionNumber = count(OmmKey::RevAtEpoch);
  set.meanMotion = number(OmmKey::MeanMotion, 0);
  set.eccentricity = number(OmmKey::Eccentricity, 0);
  set.inclination = number(OmmKey::Inclination, 0);
  set.rightAscension = number(OmmKey::RaOfAscNode, 0);
  set.argumentOfPerigee = number(OmmKey::ArgOfPericenter, 0);
  set.meanAnomaly = number(OmmKey::MeanAnomaly, 0);
  set.bstar = number(OmmKey::Bstar, 0);
  set.meanMotionDot = number(OmmKey::MeanMotionDot, 0);
  set.meanMotionDdot = number(OmmKey::MeanMotionDdot, 0);
  if (!bad.empty()) return fail(bad);
  if (catalog > sgp4::LARGEST_CATALOG_NUMBER)
    return fail("NORAD_CAT_ID " + quoted(value(OmmKey::NoradCatId)) + " is above 999999999");
  if (fields.notText[at(OmmKey::Epoch)] ||
      !epochOf(value(OmmKey::Epoch), set.epochYear, set.epochDay))
    return fail("EPOCH " + quoted(value(OmmKey::Epoch)) +
                " is not a UTC time such as 2026-07-01T12:00:00.000000");
  if (!(set.meanMotion > 0 && set.meanMotion < 20))
    return fail("MEAN_MOTION " + std::string(value(OmmKey::MeanMotion)) +
                " rev/day is not above 0 and below 20");
  if (!(set.eccentricity >= 0 && set.eccentricity < 1))
    return fail("ECCENTRICITY " + std::string(value(OmmKey::Eccentricity)) + " is outside [0, 1)");
  // Both ends are allowed, so an angle of exactly 360 passes and is kept as 360.
  const struct {
    OmmKey key;
    double v, high;
  } angles[] = {{OmmKey::Inclination, set.inclination, 180},
                {OmmKey::RaOfAscNode, set.rightAscension, 360},
                {OmmKey::ArgOfPericenter, set.argumentOfPerigee, 360},
                {OmmKey::MeanAnomaly, set.meanAnomaly, 360}};
  for (const auto& a : angles)
    if (!(a.v >= 0 && a.v <= a.high))
      return fail(std::string(ommKeyName(a.key)) + " " + std::string(value(a.key)) +
                  " degrees is outside 0 to " + std::to_string(int(a.high)));
  set.catalogNumber = catalog;
  set.catalog = sgp4::catalogText(catalog);
  set.name = std::string(value(OmmKey::ObjectName));
  set.designator = designatorOf(value(OmmKey::ObjectId));
  const std::string_view classification = value(OmmKey::ClassificationType);
  // Only a single character is taken over; an empty or longer value becomes 'U'.
  set.classification = classification.size() == 1 ? classification[0] : 'U';
  return set;
}

}  // namespace korvel::elements_io
