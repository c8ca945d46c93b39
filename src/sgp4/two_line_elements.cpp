// One two-line element set read from its two lines: the column layout, the
// number forms of the fields and the checks that reject a broken set.
#include "sgp4/two_line_elements.h"

#include "sgp4/catalog_number.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace korvel::sgp4 {
namespace {

// Used twice: parseTwoLineElements rejects a shorter line, and lineChecksum sums this many
// columns, so changing it alters both.
constexpr std::size_t SHORTEST_LINE = 68;  // a line without its checksum digit
constexpr std::size_t CHECKSUM_COLUMN = 69;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Only the space counts as blank. A tab survives trimmed() and makes a numeric field fail as not a
// number.
bool isBlank(char c) { return c == ' '; }

// The result is a view into the caller's characters, so it must not outlive them; text of nothing
// but blanks gives an empty view.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty text gives false, so a caller for which a blank field is legal has to test for that first,
// as exponential() and count() do.
bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return !s.empty();
}

// A decimal number without exponent; empty when the text is anything else.
std::optional<double> decimalValue(std::string_view s) {
  // This check comes first because from_chars would also accept "inf" and "nan"; it also rules out
  // empty text, which s.front() below relies on.
  if (!isDecimalNumber(s)) return std::nullopt;
  bool negative = false;
  // from_chars takes no leading "+", so the sign is removed here and a minus is applied to the
  // result at the end.
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return negative ? -value : value;
}

// Reads the fields of one line of a set, keeping the first problem found.
struct FieldReader {
  std::string_view line;
  int lineOfSet;  // 1 or 2
  // Both readers of a set point to the same string, so the first problem is kept across the two
  // lines, not one for each.
  std::string* problem;

  void fail(const std::string& reason) const {
    if (problem->empty()) *problem = reason;
  }

  // Columns are 1-based and inclusive, as in the format's description: field(3, 7) is substr(2,
  // 5). A line that ends early gives a shorter or empty field instead of substr throwing.
  std::string_view field(std::size_t first, std::size_t last) const {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
  }

  void notANumber(const char* what, std::size_t first, std::size_t last) const {
    fail(std::string(what) + " (line " + std::to_string(lineOfSet) + ", columns " +
         std::to_string(first) + "-" + std::to_string(last) + ") is not a number: \"" +
         std::string(field(first, last)) + "\"");
  }

  // A decimal number, blanks around it allowed.
  double decimal(const char* what, std::size_t first, std::size_t last) const {
    const std::optional<double> value = decimalValue(trimmed(field(first, last)));
    if (!value) {
      notANumber(what, first, last);
      // The 0 is only a placeholder: the failure is already recorded, and parseTwoLineElements
      // rejects the set once the remaining fields have been read.
      return 0;
    }
    return *value;
  }

  // Digits after an assumed decimal point; leading blanks count as zeros.
  double fraction(const char* what, std::size_t first, std::size_t last) const {
    // Copied because leading blanks are overwritten: "  12345" becomes "0012345" and reads as
    // 0.0012345. A blank after the first digit still fails.
    std::string digits(field(first, last));
    std::size_t leading = 0;
    while (leading < digits.size() && isBlank(digits[leading])) digits[leading++] = '0';
    if (!allDigits(digits)) {
      notANumber(what, first, last);
      return 0;
    }
    // After allDigits the text is "0." and at least one digit, which decimalValue accepts, so the
    // optional can be dereferenced.
    return *decimalValue("0." + digits);
  }

  // The compact exponential form " 12345-4" = 0.12345e-4: a sign or blank,
  // digits after an assumed point, the exponent's sign and digit. A blank
  // field is 0.
  double exponential(const char* what, std::size_t first, std::size_t last) const {
    const std::string_view text = trimmed(field(first, last));
    if (text.empty()) return 0;
    std::string_view rest = text;
    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
      negative = rest.front() == '-';
      rest.remove_prefix(1);
    }
    // The size test must come first, since a lone sign leaves `rest` empty and back() needs a
    // character. Three is the minimum: one mantissa digit, the exponent's sign and its digit.
    if (rest.size() < 3 || !isDigit(rest.back()) ||
        (rest[rest.size() - 2] != '+' && rest[rest.size() - 2] != '-')) {
      notANumber(what, first, last);
      return 0;
    }
    const std::string_view mantissa = rest.substr(0, rest.size() - 2);
    if (!allDigits(mantissa)) {
      notANumber(what, first, last);
      return 0;
    }
    // Traced for "-11606-4": the sign is taken off, the mantissa is "11606" and the exponent -4,
    // which gives -0.11606e-4.
    const int exponent = (rest.back() - '0') * (rest[rest.size() - 2] == '-' ? -1 : 1);
    const double value = *decimalValue("0." + std::string(mantissa)) * std::pow(10.0, exponent);
    return negative ? -value : value;
  }

  // Digits right-aligned in the field; a blank field is 0.
  long count(const char* what, std::size_t first, std::size_t last) const {
    const std::string_view text = trimmed(field(first, last));
    if (text.empty()) return 0;
    if (!allDigits(text)) {
      notANumber(what, first, last);
      return 0;
    }
    long value = 0;
    // The error result can be ignored: the text is all digits, and the fields read this way are at
    // most five columns wide, which fits a long.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  // Column 69, when it holds a digit, must be the line's checksum.
  void checksum() const {
    // A 68-column line and a blank column 69 both pass unchecked, because the checksum digit is
    // optional.
    if (line.size() < CHECKSUM_COLUMN || isBlank(line[CHECKSUM_COLUMN - 1])) return;
    const char given = line[CHECKSUM_COLUMN - 1];
    const std::string which = "line " + std::to_string(lineOfSet);
    if (!isDigit(given)) {
      fail("column 69 of " + which + " is \"" + std::string(1, given) + "\", not a checksum digit");
      return;
    }
    const int sum = lineChecksum(line);
    if (sum != given - '0')
      fail("checksum of " + which + " is " + std::to_string(sum) + ", column 69 says " +
           std::string(1, given));
  }
};

// A field whose value must lie in [low, high]; the message quotes the field.
void requireWithin(const FieldReader& reader, const char* what, double value, double low,
                   double high, std::size_t first, std::size_t last, const char* unit) {
  // Both bounds are inclusive, so an angle of exactly 360 is accepted. The message prints the
  // bounds as integers, so pass whole numbers.
  if (value >= low && value <= high) return;
  reader.fail(std::string(what) + " " + std::string(trimmed(reader.field(first, last))) + unit +
              " is outside " + std::to_string(int(low)) + " to " + std::to_string(int(high)));
}

}  // namespace

// "+.5" and "5." pass; ".", "-", "1e3" and text with a blank in it do not.
bool isDecimalNumber(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (isDigit(c))
      ++digits;
    else if (c == '.')
      ++points;
    else
      return false;
  }
  return digits > 0 && points <= 1;
}

// Letters, blanks, points and plus signs add nothing, and column 69 itself is left out of the sum.
// "1 25544U" alone would give 1+2+5+5+4+4 = 21, so 1.
int lineChecksum(std::string_view line) {
  int sum = 0;
  for (char c : line.substr(0, std::min(line.size(), SHORTEST_LINE))) {
    if (isDigit(c))
      sum += c - '0';
    else if (c == '-')
      sum += 1;
  }
  return sum % 10;
}

double epochJulianDate(const TwoLineElements& set) {
  // Julian date of 1 January 0h of the epoch year (Gregorian, 1901-2099),
  // then the day of the year counted from 1.0.
  const int y = set.epochYear;
  // The floor term supplies the leap days: 2000 gives 734000 - 3500 + 31 + 1721013.5 = 2451544.5,
  // and 2001 gives 2451910.5, 366 days later. Epoch day 1.5 of 2000 is therefore 2451545.0.
  const double firstOfJanuary = 367.0 * y - std::floor(7.0 * y / 4.0) + 31.0 + 1721013.5;
  return firstOfJanuary + (set.epochDay - 1.0);
}

// Works in stages, each ending in a return if a problem was recorded: line form, catalogue numbers
// and checksums, field syntax, then ranges. Later stages rely on what earlier ones established.
// `problem` is written only on rejection.
std::optional<TwoLineElements> parseTwoLineElements(std::string_view nameLine,
                                                    std::string_view line1, std::string_view line2,
                                                    std::string* problem) {
  std::string reason;
  const FieldReader one{line1, 1, &reason};
  const FieldReader two{line2, 2, &reason};
  // Captures by reference, so it reports whatever `reason` holds when called; `problem` may be
  // null.
  const auto rejected = [&]() -> std::optional<TwoLineElements> {
    if (problem) *problem = reason;
    return std::nullopt;
  };

  if (line1.size() < 2 || line1[0] != '1' || line1[1] != ' ')
    one.fail("line 1 does not start with \"1 \"");
  if (line2.size() < 2 || line2[0] != '2' || line2[1] != ' ')
    two.fail("line 2 does not start with \"2 \"");
  for (const FieldReader* r : {&one, &two})
    if (r->line.size() < SHORTEST_LINE)
      r->fail("line " + std::to_string(r->lineOfSet) + " is " + std::to_string(r->line.size()) +
              " columns long, at least 68 are needed");
  // Must return before the fields are read: the direct accesses line1[7] and line1[62] below
  // depend on the 68-column minimum.
  if (!reason.empty()) return rejected();

  TwoLineElements set;
  set.name = std::string(trimmed(nameLine));
  const std::string catalog1(trimmed(one.field(3, 7)));
  const std::string catalog2(trimmed(two.field(3, 7)));
  const std::optional<long> number = catalogNumberOf(catalog1);
  if (catalog1.empty())
    one.fail("columns 3-7 of line 1 hold no catalogue number");
  else if (!number)
    one.fail("catalogue number \"" + catalog1 + "\" of line 1 is not a number");
  else if (catalogNumberOf(catalog2) != number)
    two.fail("line 2 is for catalogue number " + catalog2 + ", line 1 for " + catalog1);
  one.checksum();
  two.checksum();
  // An empty `number` has recorded a problem by now, so the dereference below is reached only with
  // a value.
  if (!reason.empty()) return rejected();
  set.catalogNumber = *number;
  set.catalog = catalogText(*number);

  set.classification = isBlank(line1[7]) ? 'U' : line1[7];
  set.designator = std::string(trimmed(one.field(10, 17)));
  const std::string_view year = one.field(19, 20);
  if (!allDigits(year))
    one.notANumber("epoch year", 19, 20);
  else {
    // The 68-column minimum makes this field exactly two characters, so both indexes exist. 57
    // becomes 1957 and 56 becomes 2056.
    const int twoDigits = (year[0] - '0') * 10 + (year[1] - '0');
    set.epochYear = twoDigits >= 57 ? 1900 + twoDigits : 2000 + twoDigits;
  }
  set.epochDay = one.decimal("epoch day", 21, 32);
  set.meanMotionDot = one.decimal("first derivative of the mean motion", 34, 43);
  // Unlike the first derivative, which decimal() rejects when blank, this field and the drag term
  // may be blank and then read as 0.
  set.meanMotionDdot = one.exponential("second derivative of the mean motion", 45, 52);
  set.bstar = one.exponential("drag term", 54, 61);
  if (!isBlank(line1[62]) && !isDigit(line1[62]))
    one.notANumber("ephemeris type", 63, 63);
  else
    set.ephemerisType = isBlank(line1[62]) ? 0 : line1[62] - '0';
  set.elementSetNumber = int(one.count("element set number", 65, 68));

  set.inclination = two.decimal("inclination", 9, 16);
  set.rightAscension = two.decimal("right ascension of the node", 18, 25);
  set.eccentricity = two.fraction("eccentricity", 27, 33);
  set.argumentOfPerigee = two.decimal("argument of perigee", 35, 42);
  set.meanAnomaly = two.decimal("mean anomaly", 44, 51);
  set.meanMotion = two.decimal("mean motion", 53, 63);
  set.revolutionNumber = two.count("revolution number", 64, 68);
  // Returning here keeps the placeholder zeros of unreadable fields out of the range checks below.
  if (!reason.empty()) return rejected();

  // The upper bound is open at 367 because day 366 of a leap year runs through its fractions up to
  // that value.
  if (!(set.epochDay >= 1 && set.epochDay < 367))
    one.fail("epoch day " + std::string(trimmed(one.field(21, 32))) + " is not a day of the year");
  if (!(set.meanMotion > 0 && set.meanMotion < 20))
    two.fail("mean motion " + std::string(trimmed(two.field(53, 63))) +
             " rev/day is not above 0 and below 20");
  // Eccentricity needs no range check: fraction() puts the digits after "0.", so the largest
  // seven-digit field, "9999999", is 0.9999999.
  requireWithin(two, "inclination", set.inclination, 0, 180, 9, 16, " degrees");
  requireWithin(two, "right ascension of the node", set.rightAscension, 0, 360, 18, 25, " degrees");
  requireWithin(two, "argument of perigee", set.argumentOfPerigee, 0, 360, 35, 42, " degrees");
  requireWithin(two, "mean anomaly", set.meanAnomaly, 0, 360, 44, 51, " degrees");
  if (set.ephemerisType > 3)
    one.fail("ephemeris type " + std::to_string(set.ephemerisType) +
             " (column 63 of line 1) is an element set of another propagator, not SGP4");
  if (!reason.empty()) return rejected();
  return set;
}

}  // namespace korvel::sgp4
