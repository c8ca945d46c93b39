// The observer's site as --site takes it: signed degrees or hemisphere
// letters, an optional height, and a clear reason for every refusal.
#include "passes/inputs/site_text.h"

#include <gtest/gtest.h>

#include <string>

#include "passes/inputs/maidenhead.h"

namespace korvel::passes {
namespace {

// Site texts go through parseSite, which returns either a site, with the locator if one was typed,
// or a problem text. The tables cover accepted degrees, refusals and Maidenhead locators, the last
// also turned back through locatorOf. South and west come out negative whether written with a sign
// or a letter, and a missing height is 0.
TEST(ParseSite, AcceptedForms) {
  const struct {
    const char* text;
    double latitude, longitude, height;
  } cases[] = {
      {"39,-76.5", 39, -76.5, 0},
      {"39N,76.5W", 39, -76.5, 0},
      {"39n,76.5w", 39, -76.5, 0},
      {"39 N, 76.5 W", 39, -76.5, 0},
      {"33.9S,18.4E", -33.9, 18.4, 0},
      {"-33.9,+18.4", -33.9, 18.4, 0},
      {"39N,76.5W,120", 39, -76.5, 120},
      {"39N,76.5W,120m", 39, -76.5, 120},
      {"47.348,5.515,-12.5", 47.348, 5.515, -12.5},
      {"90,180", 90, 180, 0},
      {"90S,180W", -90, -180, 0},
  };
  for (const auto& c : cases) {
    const ParsedSite p = parseSite(c.text);
    // The site is dereferenced below, so a refusal has to end the test here instead of being
    // counted and passed over.
    ASSERT_TRUE(p.site) << c.text << ": " << p.problem;
    EXPECT_DOUBLE_EQ(p.site->latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(p.site->longitude, c.longitude) << c.text;
    EXPECT_DOUBLE_EQ(p.site->height, c.height) << c.text;
  }
}

// Fields are judged from left to right: "1,," is blamed on its empty longitude, not on the empty
// height after it. Values that overflow a double (1e400) or are not finite get the same answer as
// letters, and a height out of range, 200000, reads as no number of metres.
TEST(ParseSite, RefusalsSayWhatIsWrong) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"", "give LAT,LON"},
      {"39", "give LAT,LON"},
      {"39,-76.5,0,1", "give LAT,LON"},
      {"91,0", "the latitude lies outside -90 to 90 degrees"},
      {"0,180.5", "the longitude lies outside -180 to 180 degrees"},
      {"76.5W,39N", "the latitude is not a number of degrees"},
      {"39E,76.5", "the latitude is not a number of degrees"},
      {"39N,76.5N", "the longitude is not a number of degrees"},
      // A sign with a hemisphere letter is refused rather than guessed.
      {"-39N,76", "the latitude with a hemisphere letter takes no sign"},
      {"39,+76W", "the longitude with a hemisphere letter takes no sign"},
      {"abc,1", "the latitude is not a number of degrees"},
      {"1,,", "the longitude is not a number of degrees"},
      {"nan,1", "the latitude is not a number of degrees"},
      {"inf,1", "the latitude is not a number of degrees"},
      {"1e400,1", "the latitude is not a number of degrees"},
      {"39,-76.5,high", "the height is not a number of metres"},
      {"39,-76.5,200000", "the height is not a number of metres"},
      {"39,-76.5,", "the height is not a number of metres"},
      {"JN1", "give LAT,LON or LAT,LON,HEIGHT, or a Maidenhead locator"},
      {"JZ18", "give LAT,LON or LAT,LON,HEIGHT, or a Maidenhead locator"},
      {"JN18dz", "give LAT,LON or LAT,LON,HEIGHT, or a Maidenhead locator"},
      {"JN18du,1,2", "give LAT,LON or LAT,LON,HEIGHT, or a Maidenhead locator"},
      {"JN18du,high", "the height is not a number of metres"},
  };
  for (const auto& c : cases) {
    const ParsedSite p = parseSite(c.text);
    EXPECT_FALSE(p.site) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It lets the short "give LAT,LON" stand for a longer message.
    EXPECT_EQ(p.problem.rfind(c.problem, 0), 0U) << c.text << ": " << p.problem;
  }
}

// A locator of any length and case means the centre of its square.
TEST(ParseSite, MaidenheadLocators) {
  // A locator gives longitude before latitude, the reverse of LAT,LON. For JN18, J is 9 and N is
  // 13 counted from A = 0: the longitude is 9 * 20 - 180 + 1 * 2 = 2, plus half of the 2 degree
  // width, 3; the latitude is 13 * 10 - 90 + 8 = 48, plus half a degree, 48.5.
  const struct {
    const char* text;
    double latitude, longitude, height;
    const char* locator;
  } cases[] = {
      {"JN18", 48.5, 3, 0, "JN18"},
      {"jn18DU", 48 + 20.5 / 24, 2 + 3.5 / 12, 0, "JN18du"},
      {"IO91wm", 51 + 12.5 / 24, -2 + 22.5 / 12, 0, "IO91wm"},
      {"JN18du45", 48 + 20.0 / 24 + 5.5 / 240, 2 + 3.0 / 12 + 4.5 / 120, 0, "JN18du45"},
      {"jn18du45AB,120", 48 + 20.0 / 24 + 5.0 / 240 + 1.5 / 5760,
       2 + 3.0 / 12 + 4.0 / 120 + 0.5 / 2880, 120, "JN18du45ab"},
      {" FM19 , 30m", 39.5, -77, 30, "FM19"},
      {"RR99xx", 90 - 0.5 / 24, 180 - 0.5 / 12, 0, "RR99xx"},
  };
  for (const auto& c : cases) {
    const ParsedSite p = parseSite(c.text);
    ASSERT_TRUE(p.site) << c.text << ": " << p.problem;
    EXPECT_NEAR(p.site->latitude, c.latitude, 1e-9) << c.text;
    EXPECT_NEAR(p.site->longitude, c.longitude, 1e-9) << c.text;
    EXPECT_DOUBLE_EQ(p.site->height, c.height) << c.text;
    // The locator comes back in one fixed case whatever was typed: capitals for the first pair,
    // small letters for the later ones. Because the site is the centre of its square, rounding
    // cannot push the way back into a neighbouring square.
    EXPECT_EQ(p.locator, c.locator) << c.text;
    // And back: the place's own locator is the one given.
    EXPECT_EQ(locatorOf(p.site->latitude, p.site->longitude,
                        static_cast<int>(std::string(c.locator).size())),
              c.locator);
  }
  // A site given in degrees leaves the locator empty, which tells the two forms apart.
  EXPECT_TRUE(parseSite("39N,76.5W").locator.empty());
}

}  // namespace
}  // namespace korvel::passes
