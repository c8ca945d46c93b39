// Two-line element sets as the element services publish them, read with
// the checks every two-line reader makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::sgp4 {

// One element set, in the units of the two-line format.
struct TwoLineElements {
  std::string name;           // the name line before line 1, blanks trimmed; empty if none
  long catalogNumber = 0;     // columns 3-7 of line 1, digits or Alpha-5 ("B5544" = 115544)
  std::string catalog;        // the number as printed: "00005", "25544", "115544"
  char classification = 'U';  // column 8
  std::string designator;     // columns 10-17, blanks trimmed
  int epochYear = 0;          // four digits: 57-99 give 1957-1999, 00-56 give 2000-2056
  double epochDay = 0;        // day of the year with fraction, 1.0 = 1 January 0h UTC
  double meanMotionDot = 0;   // first derivative of the mean motion / 2, rev/day^2
  double meanMotionDdot = 0;  // second derivative / 6, rev/day^3
  double bstar = 0;           // drag term, 1/earth radii
  int ephemerisType = 0;      // column 63: blank and 0 to 3 are SGP4 sets (4 is SGP4-XP)
  int elementSetNumber = 0;
  double inclination = 0;     // degrees
  double rightAscension = 0;  // degrees
  double eccentricity = 0;
  double argumentOfPerigee = 0;  // degrees
  double meanAnomaly = 0;        // degrees
  double meanMotion = 0;         // revolutions per day
  long revolutionNumber = 0;
};

// The Julian date (UTC) of the set's epoch.
double epochJulianDate(const TwoLineElements& set);

// The checksum digit of a line: its digits summed, each "-" counting 1, the
// first 68 columns, modulo 10.
int lineChecksum(std::string_view line);

// A number as the two-line fields write it: an optional sign, digits with
// at most one point, at least one digit, no exponent and no blanks.
bool isDecimalNumber(std::string_view text);

// One set from its lines (line ends already removed). Empty, with the
// reason in `problem`, when the lines fail the checks: line 1 starts with
// "1 " and line 2 with "2 ", both carry the same catalogue number, both
// are at least 68 columns long, a checksum in column 69 matches (a blank
// column 69 carries none), every field reads as a number, the epoch day
// lies in [1, 367), 0 < mean motion < 20 rev/day, 0 <= e < 1, the
// inclination in [0, 180] degrees and the other angles in [0, 360], and
// the ephemeris type is 0 to 3 (4, SGP4-XP, and above are other
// propagators' sets). The
// catalogue number is five digits or Alpha-5.
// Anything after column 69 is ignored. Blank drag and second-derivative
// fields, element set and revolution numbers read as 0.
std::optional<TwoLineElements> parseTwoLineElements(std::string_view nameLine,
                                                    std::string_view line1, std::string_view line2,
                                                    std::string* problem = nullptr);

// A set that could not be read: the 1-based line number of its line 1 (or
// of the line that broke the pairing) and the reason.
struct TwoLineWarning {
  int line = 0;
  std::string reason;
};

struct TwoLineText {
  std::vector<TwoLineElements> sets;     // in file order
  std::vector<TwoLineWarning> warnings;  // one per set skipped
};

// What a line is to the two-line reader: blank and "#" lines carry
// nothing; lines 1 and 2 begin with their digit and a blank and are longer
// than any name line (24 columns), so that a name such as "1 ASAT" is not
// taken for one. Every reader of two-line files that must agree with
// readTwoLineText asks this.
enum class TwoLineKind { Nothing, First, Second, Other };
TwoLineKind twoLineKindOf(std::string_view line);

// A whole file's text: a UTF-8 byte-order mark is skipped, CR LF, LF or CR
// end lines, name lines are optional (a "0 " in front of a name, as in
// three-line files, is dropped), blank lines and lines starting with "#"
// are ignored, anything after column 69 of either line is ignored.
TwoLineText readTwoLineText(std::string_view text);

}  // namespace korvel::sgp4
