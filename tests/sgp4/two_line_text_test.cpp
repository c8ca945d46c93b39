// The two-line file reader: the file forms it accepts, and the warning
// each broken set gives while the rest is read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sgp4/two_line_elements.h"
#include "sgp4/two_line_fixture.h"

namespace korvel::sgp4 {
namespace {

// Which line is a line 1 or 2: the reader and the cutter of large files
// into pieces both ask twoLineKindOf.
TEST(TwoLineText, KindOfALine) {
  const std::string longTail(30, 'x');
  const struct {
    std::string line;
    // Nothing is expected for empty, blank and "#" lines alike, even when a "1 " follows the "#".
    // Other is text that may be a name.
    TwoLineKind kind;
  } cases[] = {
      {"", TwoLineKind::Nothing},
      {" \t ", TwoLineKind::Nothing},
      {"# 1 " + longTail, TwoLineKind::Nothing},
      {"1 " + longTail, TwoLineKind::First},
      {"2 " + longTail, TwoLineKind::Second},
      {"1 ASAT", TwoLineKind::Other},  // a name no longer than 24 columns
      {"1 " + std::string(22, 'x'), TwoLineKind::Other},
      {"1 " + std::string(23, 'x'), TwoLineKind::First},
      {"1X" + longTail, TwoLineKind::Other},
      {"ISS (ZARYA)", TwoLineKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(twoLineKindOf(c.line), c.kind) << c.line;
}

// The forms of a file: line ends, names or none, comments, a byte-order mark.
TEST(TwoLineText, FileForms) {
  struct Case {
    const char* what;
    // A whole file as one string, line ends included, since the line ends are part of what is
    // tested here.
    std::string text;
    // An empty name means that no name line stands before that set; it must not inherit the name
    // of the set before it.
    const char* firstName;
    const char* secondName;
  };
  // The rows hold the same two satellites in the same order, so one block of checks serves them
  // all and only the form around the sets differs. In the three-line form the leading "0 " is
  // dropped from the name, while "1 VANGUARD", only 10 columns long, is a name and keeps its "1 ".
  const Case cases[] = {
      {"CR LF with names",
       joined({"VANGUARD 1", VANGUARD_1, VANGUARD_2, "ISS (ZARYA)", ISS_1, ISS_2}, "\r\n"),
       "VANGUARD 1", "ISS (ZARYA)"},
      {"LF without names", joined({VANGUARD_1, VANGUARD_2, ISS_1, ISS_2}, "\n"), "", ""},
      {"CR alone", joined({"VANGUARD 1", VANGUARD_1, VANGUARD_2, "ISS", ISS_1, ISS_2}, "\r"),
       "VANGUARD 1", "ISS"},
      {"no end after the last line", joined({VANGUARD_1, VANGUARD_2, ISS_1}, "\n") + ISS_2, "", ""},
      {"byte-order mark",
       "\xEF\xBB\xBF" + joined({"VANGUARD 1", VANGUARD_1, VANGUARD_2, ISS_1, ISS_2}, "\r\n"),
       "VANGUARD 1", ""},
      {"name only for the second set", joined({VANGUARD_1, VANGUARD_2, "ISS", ISS_1, ISS_2}, "\n"),
       "", "ISS"},
      {"comments and blank lines",
       joined({"# elements", "", "VANGUARD 1", "# between", VANGUARD_1, VANGUARD_2, "  ", "", ISS_1,
               ISS_2, "#"},
              "\n"),
       "VANGUARD 1", ""},
      {"three-line names",
       joined({"0 VANGUARD 1", VANGUARD_1, VANGUARD_2, "0 ISS", ISS_1, ISS_2}, "\n"), "VANGUARD 1",
       "ISS"},
      {"name starting like line 1",
       joined({"1 VANGUARD", VANGUARD_1, VANGUARD_2, ISS_1, ISS_2}, "\n"), "1 VANGUARD", ""},
      {"extra columns after 69",
       joined({VANGUARD_1 + "  ", VANGUARD_2 + "     0.00      4320.0", ISS_1 + " ", ISS_2}, "\n"),
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TwoLineText read = readTwoLineText(c.text);
    // Warnings are reported before the count is asserted, so a set that was refused shows its
    // reason before the assertion ends the test.
    for (const TwoLineWarning& w : read.warnings) ADD_FAILURE() << w.line << ": " << w.reason;
    // An assertion, because the checks below index both sets.
    ASSERT_EQ(read.sets.size(), 2u);
    EXPECT_EQ(read.sets[0].catalog, "00005");
    EXPECT_EQ(read.sets[0].name, c.firstName);
    // Compared exactly: the reader must reach the same double as the compiler does for this
    // literal, so a conversion that gathers rounding errors digit by digit can fail here.
    EXPECT_EQ(read.sets[0].meanMotion, 10.82419157);
    EXPECT_EQ(read.sets[1].catalog, "25544");
    EXPECT_EQ(read.sets[1].name, c.secondName);
  }
}

// Each broken set gives one warning naming its line, and the good set after
// it is still read.
TEST(TwoLineText, BrokenSets) {
  struct Case {
    const char* what;
    // Lines rather than a joined text, since the loop below joins them with two different line
    // ends. The list only refers to its strings, which live as long as the `cases` array; a Case
    // copied out of this test would not keep them alive.
    std::initializer_list<std::string> lines;
    int warningLine;
    // Compared whole, so a message reworded in the reader has to be changed here too.
    const char* reason;
  };
  const Case cases[] = {
      {"missing line 2",
       {"VANGUARD 1", VANGUARD_1, "ISS", ISS_1, ISS_2},
       2,
       "line 1 is not followed by a line 2"},
      {"missing line 2 without names",
       {VANGUARD_1, ISS_1, ISS_2},
       1,
       "line 1 is not followed by a line 2"},
      {"missing line 1",
       {"VANGUARD 1", VANGUARD_2, "ISS", ISS_1, ISS_2},
       2,
       "line 2 has no line 1 before it"},
      {"swapped lines",
       {VANGUARD_2, VANGUARD_1, ISS_1, ISS_2},
       1,
       "line 2 comes before its line 1"},
      {"short line 1",
       {VANGUARD_1.substr(0, 60), VANGUARD_2, ISS_1, ISS_2},
       1,
       "line 1 is 60 columns long, at least 68 are needed"},
      {"short line 2",
       {"VANGUARD 1", VANGUARD_1, VANGUARD_2.substr(0, 67), ISS_1, ISS_2},
       2,
       "line 2 is 67 columns long, at least 68 are needed"},
      {"wrong checksum",
       {"VANGUARD 1", VANGUARD_1, VANGUARD_2.substr(0, 68) + "4", ISS_1, ISS_2},
       2,
       "checksum of line 2 is 7, column 69 says 4"},
      {"checksum not a digit",
       {VANGUARD_1.substr(0, 68) + "x", VANGUARD_2, ISS_1, ISS_2},
       1,
       "column 69 of line 1 is \"x\", not a checksum digit"},
      {"another catalogue number on line 2",
       {VANGUARD_1, edited(VANGUARD_2, 3, "00006"), ISS_1, ISS_2},
       1,
       "line 2 is for catalogue number 00006, line 1 for 00005"},
      {"mean motion 0",
       {VANGUARD_1, edited(VANGUARD_2, 53, " 0.00000000"), ISS_1, ISS_2},
       1,
       "mean motion 0.00000000 rev/day is not above 0 and below 20"},
      {"mean motion 20",
       {VANGUARD_1, edited(VANGUARD_2, 53, "20.00000000"), ISS_1, ISS_2},
       1,
       "mean motion 20.00000000 rev/day is not above 0 and below 20"},
      {"letter in the inclination",
       {VANGUARD_1, edited(VANGUARD_2, 9, " 34.2b82"), ISS_1, ISS_2},
       1,
       "inclination (line 2, columns 9-16) is not a number: \" 34.2b82\""},
      {"letter in the epoch",
       {edited(VANGUARD_1, 21, "179.7849506O"), VANGUARD_2, ISS_1, ISS_2},
       1,
       "epoch day (line 1, columns 21-32) is not a number: \"179.7849506O\""},
      {"letter in the drag term",
       {edited(VANGUARD_1, 54, " 2809B-4"), VANGUARD_2, ISS_1, ISS_2},
       1,
       "drag term (line 1, columns 54-61) is not a number: \" 2809B-4\""},
      {"letter in the eccentricity",
       {VANGUARD_1, edited(VANGUARD_2, 27, "18596O7"), ISS_1, ISS_2},
       1,
       "eccentricity (line 2, columns 27-33) is not a number: \"18596O7\""},
      {"two points in the mean motion",
       {VANGUARD_1, edited(VANGUARD_2, 53, "10.8241.157"), ISS_1, ISS_2},
       1,
       "mean motion (line 2, columns 53-63) is not a number: \"10.8241.157\""},
      {"exponent in a decimal field",
       {VANGUARD_1, edited(VANGUARD_2, 35, " 3.31e+2"), ISS_1, ISS_2},
       1,
       "argument of perigee (line 2, columns 35-42) is not a number: \" 3.31e+2\""},
      {"epoch day 0",
       {edited(VANGUARD_1, 21, "000.78495062"), VANGUARD_2, ISS_1, ISS_2},
       1,
       "epoch day 000.78495062 is not a day of the year"},
      {"inclination above 180",
       {VANGUARD_1, edited(VANGUARD_2, 9, "234.2682"), ISS_1, ISS_2},
       1,
       "inclination 234.2682 degrees is outside 0 to 180"},
      {"negative mean anomaly",
       {VANGUARD_1, edited(VANGUARD_2, 44, "-19.3264"), ISS_1, ISS_2},
       1,
       "mean anomaly -19.3264 degrees is outside 0 to 360"},
      {"blank catalogue number",
       {edited(VANGUARD_1, 3, "     "), edited(VANGUARD_2, 3, "     "), ISS_1, ISS_2},
       1,
       "columns 3-7 of line 1 hold no catalogue number"},
      {"letter in the catalogue number",
       {edited(VANGUARD_1, 3, "0O005"), edited(VANGUARD_2, 3, "0O005"), ISS_1, ISS_2},
       1,
       "catalogue number \"0O005\" of line 1 is not a number"},
      {"Alpha-5 with the letter I",
       {edited(VANGUARD_1, 3, "I0005"), edited(VANGUARD_2, 3, "I0005"), ISS_1, ISS_2},
       1,
       "catalogue number \"I0005\" of line 1 is not a number"},
      {"Alpha-5 on line 1, digits on line 2",
       {edited(VANGUARD_1.substr(0, 68) + " ", 3, "B5544"),
        edited(VANGUARD_2.substr(0, 68) + " ", 3, "15544"), ISS_1, ISS_2},
       1,
       "line 2 is for catalogue number 15544, line 1 for B5544"},
      {"ephemeris type 4 (SGP4-XP)",
       {edited(VANGUARD_1.substr(0, 68) + " ", 63, "4"), VANGUARD_2, ISS_1, ISS_2},
       1,
       "ephemeris type 4 (column 63 of line 1) is an element set of another propagator, not SGP4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* end : {"\r\n", "\n"}) {
      const TwoLineText read = readTwoLineText(joined(c.lines, end));
      // Exactly one: a second warning would mean that the rest of the broken set was taken for
      // another set.
      ASSERT_EQ(read.warnings.size(), 1u);
      EXPECT_EQ(read.warnings[0].line, c.warningLine);
      EXPECT_EQ(read.warnings[0].reason, c.reason);
      ASSERT_EQ(read.sets.size(), 1u);
      // The count alone could be met by the broken set; the catalogue number proves that the ISS
      // was the one kept.
      EXPECT_EQ(read.sets[0].catalog, "25544");
    }
  }
}

// A real file: the verification sets, CR LF, "#" comments, extra columns.
// Its three hand-made sets carry wrong checksums.
TEST(TwoLineText, VerificationFile) {
  // Binary mode keeps the CR LF ends as they are in the file. If it cannot be opened the text
  // stays empty, and the count of sets below fails.
  std::ifstream file(std::string(KORVEL_TEST_DATA) + "/SGP4-VER.TLE", std::ios::binary);
  // The parentheses around the first argument are needed: without them this would declare a
  // function named `text`.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const TwoLineText read = readTwoLineText(text);
  // 30 sets read and 3 refused make the 33 that the propagator's verification test gets from the
  // same file by recomputing the checksums.
  ASSERT_EQ(read.sets.size(), 30u);
  EXPECT_EQ(read.sets.front().catalog, "00005");
  EXPECT_EQ(read.sets.back().catalog, "20413");
  EXPECT_EQ(read.sets.back().epochYear, 2005);
  ASSERT_EQ(read.warnings.size(), 3u);
  // Either line may be the wrong one, so the loop asks only for the kind of warning; the check
  // after it pins one full message with its digits.
  for (const TwoLineWarning& w : read.warnings)
    EXPECT_NE(w.reason.find("checksum of line"), std::string::npos);
  EXPECT_EQ(read.warnings[0].reason, "checksum of line 1 is 2, column 69 says 4");
}

}  // namespace
}  // namespace korvel::sgp4
