// The observer's site as --site takes it: signed degrees or hemisphere
// letters, an optional height, and a clear reason for every refusal.
#include "passes/inputs/site_text.h"

#include <gtest/gtest.h>

namespace korvel::passes {
namespace {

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
    ASSERT_TRUE(p.site) << c.text << ": " << p.problem;
    EXPECT_DOUBLE_EQ(p.site->latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(p.site->longitude, c.longitude) << c.text;
    EXPECT_DOUBLE_EQ(p.site->height, c.height) << c.text;
  }
}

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
  };
  for (const auto& c : cases) {
    const ParsedSite p = parseSite(c.text);
    EXPECT_FALSE(p.site) << c.text;
    EXPECT_EQ(p.problem.rfind(c.problem, 0), 0U) << c.text << ": " << p.problem;
  }
}

}  // namespace
}  // namespace korvel::passes
