// Element sets written as two lines: every set of the verification file
// reads back to the same values, Alpha-5 for numbers above 99999, and
// nothing for a set whose values do not fit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "elements_io/two_line_writer.h"
#include "sgp4/two_line_elements.h"

namespace korvel::elements_io {
namespace {

// Doubles are compared exactly, which holds only if the writer puts out every digit that the set
// was read from. The name is left out, as the two lines do not carry it. The checks do not stop at
// the first difference, so a broken set lists all its wrong fields.
void expectSameValues(const sgp4::TwoLineElements& a, const sgp4::TwoLineElements& b) {
  EXPECT_EQ(a.catalogNumber, b.catalogNumber);
  EXPECT_EQ(a.classification, b.classification);
  EXPECT_EQ(a.designator, b.designator);
  EXPECT_EQ(a.epochYear, b.epochYear);
  EXPECT_EQ(a.epochDay, b.epochDay);
  EXPECT_EQ(a.meanMotionDot, b.meanMotionDot);
  EXPECT_EQ(a.meanMotionDdot, b.meanMotionDdot);
  EXPECT_EQ(a.bstar, b.bstar);
  EXPECT_EQ(a.ephemerisType, b.ephemerisType);
  EXPECT_EQ(a.elementSetNumber, b.elementSetNumber);
  EXPECT_EQ(a.inclination, b.inclination);
  EXPECT_EQ(a.rightAscension, b.rightAscension);
  EXPECT_EQ(a.eccentricity, b.eccentricity);
  EXPECT_EQ(a.argumentOfPerigee, b.argumentOfPerigee);
  EXPECT_EQ(a.meanAnomaly, b.meanAnomaly);
  EXPECT_EQ(a.meanMotion, b.meanMotion);
  EXPECT_EQ(a.revolutionNumber, b.revolutionNumber);
}

TEST(TwoLineWriter, VerificationSetsReadBackToTheSameValues) {
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/SGP4-VER.TLE", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const sgp4::TwoLineText read = sgp4::readTwoLineText(s.str());
  // Without this a verification file that is missing or not understood would give an empty loop
  // and a test that passes.
  ASSERT_GT(read.sets.size(), 20U);
  for (const sgp4::TwoLineElements& set : read.sets) {
    SCOPED_TRACE(set.catalog);
    const std::optional<TwoLines> lines = twoLinesOf(set);
    ASSERT_TRUE(lines);
    std::string problem;
    // The first argument, the name, is empty.
    const auto back = sgp4::parseTwoLineElements("", lines->line1, lines->line2, &problem);
    ASSERT_TRUE(back) << problem << "\n" << lines->line1 << "\n" << lines->line2;
    expectSameValues(*back, set);
  }
}

// Starts from one real set and changes single fields of copies, so that each result can be traced
// to one value.
TEST(TwoLineWriter, Alpha5AndSetsThatDoNotFit) {
  const auto iss = sgp4::parseTwoLineElements(
      "", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
      "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
  ASSERT_TRUE(iss);
  sgp4::TwoLineElements set = *iss;
  set.catalogNumber = 115544;
  const std::optional<TwoLines> lines = twoLinesOf(set);
  ASSERT_TRUE(lines);
  // In Alpha-5 a letter stands for the leading two digits: 115544 is 11 and 5544, and B is 11. The
  // checksum counts a letter as 0, so the digit sum falls from 20 for 25544 to 18 for B5544, and
  // the last digit goes from 7 to 5 in both lines.
  EXPECT_EQ(lines->line1, "1 B5544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2925");
  EXPECT_EQ(lines->line2, "2 B5544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563535");
  // A first derivative that rounds to zero and an angle of -0 carry no sign,
  // so that the lines read back write the same lines again.
  sgp4::TwoLineElements tiny = *iss;
  tiny.meanMotionDot = -1e-12;
  tiny.meanAnomaly = -0.0;
  const std::optional<TwoLines> tinyLines = twoLinesOf(tiny);
  ASSERT_TRUE(tinyLines);
  // Positions count from 0 here: 33 is column 34, where the first derivative starts, and 43 in the
  // next check is column 44, where the mean anomaly starts.
  EXPECT_EQ(tinyLines->line1.substr(33, 10), " .00000000");
  EXPECT_EQ(tinyLines->line2.substr(43, 8), "  0.0000");

  // Each value is just past what its field can hold or clearly beyond it. 339999 is Z9999, the
  // last Alpha-5 number; a two-digit 57 means 1957; the eccentricity has seven digits after an
  // implied point, so 0.99999999 would round to 1 and has no digit to show it.
  const struct {
    const char* what;
    void (*change)(sgp4::TwoLineElements&);
  } cases[] = {
      {"catalogue number above 339999", [](sgp4::TwoLineElements& e) { e.catalogNumber = 340000; }},
      {"epoch year 2057", [](sgp4::TwoLineElements& e) { e.epochYear = 2057; }},
      {"element set number 10000", [](sgp4::TwoLineElements& e) { e.elementSetNumber = 10000; }},
      {"revolution number 100000", [](sgp4::TwoLineElements& e) { e.revolutionNumber = 100000; }},
      {"first derivative 1", [](sgp4::TwoLineElements& e) { e.meanMotionDot = 1; }},
      {"drag term 1e12", [](sgp4::TwoLineElements& e) { e.bstar = 1e12; }},
      {"eccentricity rounding to 1", [](sgp4::TwoLineElements& e) { e.eccentricity = 0.99999999; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that no earlier change can be the cause of the refusal.
    sgp4::TwoLineElements changed = *iss;
    c.change(changed);
    EXPECT_FALSE(twoLinesOf(changed)) << c.what;
  }
}

}  // namespace
}  // namespace korvel::elements_io
