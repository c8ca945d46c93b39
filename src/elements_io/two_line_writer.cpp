/*
 * Writes an element set as the two 69-character lines, or gives nothing when a value does not fit
 * its field. twoLinesOf checks the limits, formats each field to a fixed width, adds the checksums
 * and finally parses the lines back, so that only lines the parser accepts are returned.
 */
#include "elements_io/two_line_writer.h"

#include <cmath>
#include <cstdio>

#include "sgp4/catalog_number.h"

namespace korvel::elements_io {
namespace {

std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The compact exponential form: " 12345-4" is 0.12345e-4. Empty when the
// exponent needs more than one digit.
std::optional<std::string> exponential(double value) {
  // Zero has no leading digit to scale by, so its text is fixed.
  if (value == 0) return std::string(" 00000-0");
  const std::string text = formatted("%.4e", std::fabs(value));  // d.dddde+XX
  const std::size_t e = text.find('e');
  // The form puts the point before the first digit, so the exponent is one higher than printf's:
  // 0.00012345 prints as 1.2345e-04 and becomes " 12345-3".
  const int exponent = std::stoi(text.substr(e + 1)) + 1;
  if (exponent < -9 || exponent > 9) return std::nullopt;
  std::string out(1, value < 0 ? '-' : ' ');
  out += text.substr(0, 1) + text.substr(2, 4);
  out += exponent < 0 ? '-' : '+';
  out += static_cast<char>('0' + std::abs(exponent));
  return out;
}

// Call it last, when the line holds all its other characters, since the sum is taken over what is
// there.
void addChecksum(std::string& line) { line += static_cast<char>('0' + sgp4::lineChecksum(line)); }

}  // namespace

std::optional<TwoLines> twoLinesOf(const sgp4::TwoLineElements& set) {
  const std::string catalog = sgp4::fiveCharacterCatalog(set.catalogNumber);
  // The limits follow the field widths. The years span exactly one century, so two digits name
  // each of them once.
  if (catalog.empty() || set.epochYear < 1957 || set.epochYear > 2056 || set.elementSetNumber < 0 ||
      set.elementSetNumber > 9999 || set.revolutionNumber < 0 || set.revolutionNumber > 99999 ||
      !(std::fabs(set.meanMotionDot) < 1) || set.designator.size() > 8 || set.ephemerisType < 0 ||
      set.ephemerisType > 9)
    return std::nullopt;
  const std::optional<std::string> ddot = exponential(set.meanMotionDdot);
  const std::optional<std::string> bstar = exponential(set.bstar);
  if (!ddot || !bstar) return std::nullopt;
  std::string day = formatted("%012.8f", set.epochDay);
  std::string dot = formatted("%.8f", std::fabs(set.meanMotionDot)).substr(1);  // ".00001614"
  // A value that rounds to zero has no sign, nor has -0.
  dot.insert(0, 1, set.meanMotionDot < 0 && dot != ".00000000" ? '-' : ' ');
  // Adding 0.0 turns -0 into 0, whose text has no minus sign to widen the field.
  std::string eccentricity = formatted("%.7f", set.eccentricity + 0.0);
  // An eccentricity that rounds up to 1.0000000 is refused, because the leading "0." is dropped
  // from the line.
  if (day.size() != 12 || eccentricity.size() != 9 || eccentricity[0] != '0') return std::nullopt;
  const std::string year = formatted("%02.0f", set.epochYear % 100);

  const auto angle = [](double degrees) { return formatted("%8.4f", degrees + 0.0); };
  TwoLines lines;
  std::string& one = lines.line1;
  one = "1 " + catalog + set.classification + " " + set.designator;
  // Pads a short or empty designator to eight characters, so that the epoch starts in its own
  // column.
  one.resize(17, ' ');
  one += " " + year + day + " " + dot + " " + *ddot + " " + *bstar + " " +
         static_cast<char>('0' + set.ephemerisType) + " " +
         formatted("%4.0f", set.elementSetNumber);
  addChecksum(one);
  std::string& two = lines.line2;
  // The revolution number follows the mean motion without a blank; their fixed widths keep them
  // apart.
  two = "2 " + catalog + " " + angle(set.inclination) + " " + angle(set.rightAscension) + " " +
        eccentricity.substr(2) + " " + angle(set.argumentOfPerigee) + " " + angle(set.meanAnomaly) +
        " " + formatted("%11.8f", set.meanMotion) +
        formatted("%5.0f", double(set.revolutionNumber));
  addChecksum(two);
  // Rounding to the fields can carry a value out of its range (an epoch
  // day of 366.999999999 in a year of 366 days): such lines are no set.
  if (one.size() != 69 || two.size() != 69 || !sgp4::parseTwoLineElements("", one, two))
    return std::nullopt;
  return lines;
}

}  // namespace korvel::elements_io
