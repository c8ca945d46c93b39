// The checks of a two-line element set before the import applies it.
#include "elements/two_line_check.h"

#include "sgp4/two_line_elements.h"
#include "textio/parse_number.h"

namespace korvel {

namespace {

// Columns every field the import reads lies within; the checksum follows.
constexpr std::size_t FIELD_COLUMNS = 68;
constexpr double MEAN_MOTION_LIMIT = 20;  // revolutions a day

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field holds a number: blanks around it, an optional sign, digits with
// at most one point, and nothing else.
bool isNumber(std::string_view field) {
  std::string_view text = field;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return sgp4::isDecimalNumber(text);
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t width) {
  return line.substr(first - 1, width);
}

// The checksum digit of column 69 matches, or there is none.
bool checksumMatches(std::string_view line) {
  if (line.size() <= FIELD_COLUMNS || line[FIELD_COLUMNS] == ' ') return true;
  const char digit = line[FIELD_COLUMNS];
  return isDigit(digit) && digit - '0' == sgp4::lineChecksum(line);
}

struct Field {
  std::size_t first, width;
  const char* name;
};

constexpr Field LINE_ONE_FIELDS[] = {
    {19, 2, "epoch year"}, {21, 12, "epoch day"}, {34, 10, "decay rate"}};
constexpr Field LINE_TWO_FIELDS[] = {{9, 8, "inclination"},     {18, 8, "RA of node"},
                                     {35, 8, "arg of perigee"}, {44, 8, "mean anomaly"},
                                     {53, 11, "mean motion"},   {64, 5, "epoch rev"}};

}  // namespace

std::string twoLineSetFault(std::string_view lineOne, std::string_view lineTwo) {
  if (lineTwo.substr(0, 1) != "2") return "no line 2";
  if (lineOne.size() < FIELD_COLUMNS) return "line 1 too short";
  if (lineTwo.size() < FIELD_COLUMNS) return "line 2 too short";
  if (columns(lineOne, 3, 5) != columns(lineTwo, 3, 5)) return "line 2 of another catalog number";
  if (!checksumMatches(lineOne)) return "bad checksum in line 1";
  if (!checksumMatches(lineTwo)) return "bad checksum in line 2";
  for (const Field& f : LINE_ONE_FIELDS)
    if (!isNumber(columns(lineOne, f.first, f.width))) return std::string(f.name) + " not a number";
  // The eccentricity's digits stand behind an assumed decimal point.
  const std::string eccentricity = "." + std::string(columns(lineTwo, 27, 7));
  if (!isNumber(eccentricity) || eccentricity.find_first_of("+- ") != std::string::npos)
    return "eccentricity not a number";
  for (const Field& f : LINE_TWO_FIELDS)
    if (!isNumber(columns(lineTwo, f.first, f.width))) return std::string(f.name) + " not a number";
  const Double meanMotion = parseNumber(columns(lineTwo, 53, 11));
  if (!(meanMotion > 0 && meanMotion < MEAN_MOTION_LIMIT)) return "mean motion out of range";
  if (!(parseNumber(eccentricity) < 1)) return "eccentricity out of range";
  return {};
}

}  // namespace korvel
