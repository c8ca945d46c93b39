// The IERS files: Bulletin A (finals) and C04 lines, a leap second the file
// shows past the known ones, and the files that are refused.
#include "geo/earth_orientation_file.h"

#include <gtest/gtest.h>

#include "geo/calendar.h"

namespace korvel::passes {
namespace {

// The modified Julian date of 1970-01-01. Subtracting it turns a file's MJD into the day count
// that firstDay and the leap seconds use: 53736 - 40587 = 13149, which is 2006-01-01.
constexpr std::int64_t MJD_OF_1970 = 40587;

// finals2000A.all lines as the IERS writes them (columns 1-78 and more).
constexpr const char* FINALS =
    "051230 53734.00 I  0.046474 0.000044  0.381526 0.000041  I-0.6604893 0.0000065  "
    "0.8042 0.0068  I    -0.426    0.179    -0.015    0.047  0.046500  0.381400 -0.6604430\n"
    "051231 53735.00 I  0.045009 0.000044  0.381927 0.000041  I-0.6611090 0.0000066  "
    "0.6033 0.0049  I    -0.420    0.179    -0.013    0.047  0.045000  0.381800 -0.6610700\n"
    "06 1 1 53736.00 I  0.043649 0.000044  0.382404 0.000042  I 0.3388693 0.0000066  "
    "0.3847 0.0049  I    -0.405    0.179    -0.013    0.047  0.043600  0.382300  0.3389000\n"
    "06 1 2 53737.00 P  0.042300 0.000044  0.382900 0.000042  P 0.3386650 0.0000066\n"
    "06 1 3 53738.00                                                                    \n";

// The 14 C04 and the 20 C04 series, header and data lines.
constexpr const char* C04_14 =
    "                 EOP (IERS) 14 C04 TIME SERIES\n"
    "      Date      MJD      x          y        UT1-UTC       LOD\n"
    "2018   3  14  58191   0.064706   0.349316   0.1534061   0.0008043\n"
    "2018   3  15  58192   0.065862   0.348587   0.1526436   0.0007162\n";
// This series has an hour column, so its MJD is the fifth field, not the fourth as above, and is
// written with decimals.
constexpr const char* C04_20 =
    "# YR  MM  DD  HH       MJD        x(\")        y(\")  UT1-UTC(s)\n"
    "2023   1   1   0  59945.00   0.078924   0.217547  -0.0173014   0.000120\n"
    "2023   1   2   0  59946.00   0.077630   0.216961  -0.0172160   0.000107\n";

// TAI-UTC is 32 s from day 0 and 33 s from 2006-01-01. The first entry stands in for the real
// history before 2006.
std::vector<LeapSecond> knownLeaps() { return {{0, 32}, {53736 - MJD_OF_1970, 33}}; }

TEST(EarthOrientationFile, ReadsEachForm) {
  const struct {
    const char* text;
    std::int64_t firstMjd;
    std::vector<double> values;
  } cases[] = {
      {FINALS, 53734, {-0.6604893, -0.6611090, 0.3388693, 0.3386650}},
      {C04_14, 58191, {0.1534061, 0.1526436}},
      {C04_20, 59945, {-0.0173014, -0.0172160}},
  };
  for (const auto& c : cases) {
    const Result<EarthOrientation> r = parseEarthOrientation(c.text, "'f'", knownLeaps());
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->firstDay, c.firstMjd - MJD_OF_1970);
    EXPECT_EQ(r->ut1MinusUtc, c.values);
    EXPECT_EQ(r->source, "'f'");
  }
}

// With only the 32 s entry known, the step from -0.6611090 to 0.3388693 (+0.9999783 s) must itself
// add the entry for 33 s.
TEST(EarthOrientationFile, ALeapSecondPastTheKnownOnesIsTakenFromTheFile) {
  const Result<EarthOrientation> r = parseEarthOrientation(FINALS, "'f'", {{0, 32}});
  ASSERT_TRUE(r) << r.message();
  // Stops the test here if no entry was added, since leaps[1] would then be out of range.
  ASSERT_EQ(r->leaps.size(), 2u);
  EXPECT_EQ(r->leaps[1].day, 53736 - MJD_OF_1970);
  EXPECT_EQ(r->leaps[1].taiMinusUtc, 33);
}

TEST(EarthOrientationFile, RefusesFilesThatAreNotDailyValues) {
  const std::string finals = FINALS;
  const std::string gap =
      std::string(C04_14) + "2018   3  17  58194   0.06   0.34   0.1510   0.0007\n";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"", "no daily UT1-UTC values in it"},
      {"1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n",
       "no daily UT1-UTC values in it"},
      {gap, "line 5 gives 2018-03-17 where the days before it lead to 2018-03-16"},
      // Without the leap second of 2006 known or past the known ones.
      {finals,
       "UT1-UTC changes by 0.999978 s from 2005-12-31 to 2006-01-01, a jump that is no "
       "leap second"},
  };
  for (const auto& c : cases) {
    // Day 20000 lies after all the dates in these texts, so the step at day 13149 comes before the
    // last known leap second and is refused, where the test above accepts it.
    const Result<EarthOrientation> r = parseEarthOrientation(c.text, "'f'", {{20000, 34}});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message().substr(0, c.problem.size()), c.problem) << r.message();
  }
  // A known leap second the file does not show.
  const std::string flat =
      "2005  12  31  53735   0.04   0.38  -0.6611   0.0006\n"
      "2006   1   1  53736   0.04   0.38  -0.6612   0.0006\n";
  // knownLeaps() puts a leap second at MJD 53736, but the values there change by only -0.0001 s
  // instead of nearly +1 s.
  const Result<EarthOrientation> r = parseEarthOrientation(flat, "'f'", knownLeaps());
  EXPECT_FALSE(r);
  EXPECT_NE(r.message().find("across a leap second it does not show"), std::string::npos)
      << r.message();
}

}  // namespace
}  // namespace korvel::passes
