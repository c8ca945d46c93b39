// The two-line element reader: the fields of good sets, their forms and
// the problem a rejected set names.
#include "sgp4/two_line_elements.h"

#include <gtest/gtest.h>

#include <string>

#include "sgp4/two_line_fixture.h"

namespace korvel::sgp4 {
namespace {

// Feeds line pairs to `parseTwoLineElements` and compares the fields of the set it returns, or the
// problem text when it returns none. Most variants are made from the fixture's good lines with
// `edited`, which counts columns from 1 and renews the checksum, so that a changed field is judged
// by its own form. The epoch and checksum helpers are also tested on their own.
TEST(TwoLineElements, FieldsOfASet) {
  std::string problem;
  const auto set =
      parseTwoLineElements("VANGUARD 1              ", VANGUARD_1, VANGUARD_2, &problem);
  ASSERT_TRUE(set) << problem;
  EXPECT_EQ(set->name, "VANGUARD 1");
  // The catalog text keeps its leading zeros, while catalogNumber below holds the same field as
  // the integer 5.
  EXPECT_EQ(set->catalog, "00005");
  EXPECT_EQ(set->classification, 'U');
  EXPECT_EQ(set->designator, "58002B");
  EXPECT_EQ(set->epochYear, 2000);
  EXPECT_EQ(set->epochDay, 179.78495062);
  EXPECT_EQ(set->meanMotionDot, 0.00000023);
  EXPECT_EQ(set->meanMotionDdot, 0.0);
  // The field "28098-4" has an implied point and a power of ten, 0.28098 x 10^-4; the comparison
  // allows a few units in the last place.
  EXPECT_DOUBLE_EQ(set->bstar, 0.28098e-4);
  EXPECT_EQ(set->elementSetNumber, 475);
  EXPECT_EQ(set->inclination, 34.2682);
  EXPECT_EQ(set->rightAscension, 348.7242);
  // The line holds only the digits 1859667; the decimal point before them is implied.
  EXPECT_EQ(set->eccentricity, 0.1859667);
  EXPECT_EQ(set->argumentOfPerigee, 331.7664);
  EXPECT_EQ(set->meanAnomaly, 19.3264);
  EXPECT_EQ(set->meanMotion, 10.82419157);
  // Mean motion and revolution number touch in the line: "10.82419157413667" splits into
  // 10.82419157, 41366 and the checksum 7.
  EXPECT_EQ(set->revolutionNumber, 41366);
  EXPECT_EQ(set->catalogNumber, 5);
  EXPECT_EQ(set->ephemerisType, 0);
}

// Alpha-5 numbers read as integers and are printed as digits; ephemeris
// type 2 is an SGP4 set.
TEST(TwoLineElements, Alpha5AndEphemerisType) {
  std::string problem;
  const auto set = parseTwoLineElements("", edited(ISS_1.substr(0, 68) + " ", 3, "B5544"),
                                        edited(ISS_2.substr(0, 68), 3, "B5544"), &problem);
  ASSERT_TRUE(set) << problem;
  // B counts as 11, so "B5544" gives 11 x 10000 + 5544.
  EXPECT_EQ(set->catalogNumber, 115544);
  EXPECT_EQ(set->catalog, "115544");
  const auto typeTwo = parseTwoLineElements("", edited(ISS_1.substr(0, 68), 63, "2"), ISS_2);
  ASSERT_TRUE(typeTwo);
  EXPECT_EQ(typeTwo->ephemerisType, 2);
}

TEST(TwoLineElements, FieldForms) {
  struct Case {
    const char* what;
    std::string line1;
    std::string line2;
    // A pointer to member lets one loop check a different field for each case.
    double TwoLineElements::*field;
    double expected;
  };
  // Each replacement fills its field's full width, so no neighbouring column moves. " 13519+1"
  // reads as 0.13519 x 10. Leading blanks in the eccentricity stand for zeros: "  03435" is
  // 0.0003435, not 0.03435.
  const Case cases[] = {
      {"negative second derivative", edited(ISS_1, 45, "-30915-6"), ISS_2,
       &TwoLineElements::meanMotionDdot, -0.30915e-6},
      {"positive exponent", edited(ISS_1, 54, " 13519+1"), ISS_2, &TwoLineElements::bstar, 1.3519},
      {"negative drag term", edited(ISS_1, 54, "-13525-3"), ISS_2, &TwoLineElements::bstar,
       -0.13525e-3},
      {"blank drag term", edited(ISS_1, 54, "        "), ISS_2, &TwoLineElements::bstar, 0},
      {"negative first derivative", edited(ISS_1, 34, "-.00000084"), ISS_2,
       &TwoLineElements::meanMotionDot, -0.00000084},
      {"eccentricity with leading blanks", ISS_1, edited(ISS_2, 27, "  03435"),
       &TwoLineElements::eccentricity, 0.0003435},
      {"inclination without leading blank", ISS_1, edited(ISS_2, 9, "151.6414"),
       &TwoLineElements::inclination, 151.6414},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    const auto set = parseTwoLineElements("", c.line1, c.line2, &problem);
    ASSERT_TRUE(set) << problem;
    // The tolerance is relative, so the blank drag term, expected to be 0, must match exactly.
    EXPECT_NEAR((*set).*c.field, c.expected, 1e-15 * std::abs(c.expected));
  }
}

// The century turns between 56 and 57: 57 to 99 fall in the 1900s, 00 to 56 in the 2000s.
TEST(TwoLineElements, TwoDigitYears) {
  const std::pair<const char*, int> cases[] = {
      {"57", 1957}, {"99", 1999}, {"00", 2000}, {"56", 2056}, {"18", 2018}};
  for (const auto& [digits, year] : cases) {
    const auto set = parseTwoLineElements("", edited(ISS_1, 19, digits), ISS_2);
    ASSERT_TRUE(set) << digits;
    EXPECT_EQ(set->epochYear, year) << digits;
  }
}

TEST(TwoLineElements, EpochJulianDate) {
  // Day 1.0 is 0h on January 1, so day 1.5 of 2000 is noon, 2451545.0. Day 366.25 exists because
  // 2056 is a leap year.
  const std::tuple<int, double, double> cases[] = {{2000, 1.5, 2451545.0},
                                                   {1957, 1.0, 2435839.5},
                                                   {2056, 366.25, 2472363.75},
                                                   {2018, 184.80969102, 2458303.30969102}};
  for (const auto& [year, day, julianDate] : cases) {
    TwoLineElements set;
    set.epochYear = year;
    set.epochDay = day;
    // 1e-8 day is about a millisecond, above the spacing of doubles near 2.4 million, roughly
    // 5e-10.
    EXPECT_NEAR(epochJulianDate(set), julianDate, 1e-8) << year << " " << day;
  }
}

TEST(TwoLineElements, Checksum) {
  // The expected values are the lines' own last digits. Here the digits and minus signs of the
  // first 68 columns add up to 133, which leaves 3 modulo 10.
  EXPECT_EQ(lineChecksum(VANGUARD_1), 3);
  EXPECT_EQ(lineChecksum(VANGUARD_2), 7);
  EXPECT_EQ(lineChecksum("1-A-"), 3);                          // "-" counts 1, letters nothing
  EXPECT_EQ(lineChecksum(std::string(68, ' ') + "99999"), 0);  // only the first 68 columns
}

// parseTwoLineElements says why it rejects a set.
TEST(TwoLineElements, ProblemOfARejectedSet) {
  std::string problem;
  // The lines are swapped, so the one passed first starts with "2 ".
  EXPECT_FALSE(parseTwoLineElements("", VANGUARD_2, VANGUARD_1, &problem));
  EXPECT_EQ(problem, "line 1 does not start with \"1 \"");
  EXPECT_FALSE(parseTwoLineElements("", VANGUARD_1, ""));  // no problem text asked for
}

}  // namespace
}  // namespace korvel::sgp4
