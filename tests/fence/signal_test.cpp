// The signal estimate and the notices that end a run.
#include "fence/signal.h"

#include <gtest/gtest.h>

#include "fence/search.h"
#include "textio/headless.h"
#include "textio/pc.h"
#include "textio/screen.h"

namespace korvel {
namespace {

TEST(Signal, DecibelsBelowTheBestReturnCutToTenths) {
  struct Case {
    Single rangeA, rangeB, db;
  } const cases[] = {
      {1000, 1000, -16.6f},
      {3000, 3000, -35.7f},
      {3000, 1000, -26.2f},  // ratio 0.0024444: -26.118 cut down, not rounded
      {100, 100, 23.4f},     // close ranges give a ratio above 1
  };
  for (const Case& c : cases) EXPECT_EQ(signalDb(c.rangeA, c.rangeB), c.db) << c.rangeA;
  EXPECT_EQ(decibelsOfRatio(1.0f), 0.0f);
  EXPECT_EQ(decibelsOfRatio(0.022f), -16.6f);
}

struct NoticeFixture : ::testing::Test {
  NoticeFixture() {
    pc.device = &device;
    device.answers.push_back("\r");
  }
  ScriptedDevice device;
  Pc pc;
};

TEST_F(NoticeFixture, StepLimitNamesTheObjectAndWaitsForEnter) {
  noVisibilityNotice(pc, STEP_LIMIT + 1, "ISS  ");
  // The answer's line end scrolled the notice up by one.
  EXPECT_EQ(rowText(pc.screen, 22),
            "Sorry, Your location and ISS   have no mutual visibility to the fan beam.");
  EXPECT_EQ(rowText(pc.screen, 23), "Hit ENTER to continue?");
  EXPECT_TRUE(device.answers.empty());
}

TEST_F(NoticeFixture, EndOfListGivesOnlyThePrompt) {
  noVisibilityNotice(pc, END_OF_LIST, "ISS  ");
  for (int r = 1; r <= Screen::ROWS; ++r)
    EXPECT_EQ(rowText(pc.screen, r).find("Sorry"), std::string::npos) << r;
  EXPECT_EQ(rowText(pc.screen, 23), "Hit ENTER to continue?");
  EXPECT_TRUE(device.answers.empty());
}

TEST_F(NoticeFixture, NotComputableNamesTheSatellite) {
  notComputableNotice(pc, 0);
  EXPECT_EQ(rowText(pc.screen, 1), "Satellite 0 cannot be computed: no valid element set.");
  EXPECT_EQ(rowText(pc.screen, 2), "Hit ENTER to continue?");
  EXPECT_TRUE(device.answers.empty());
}

}  // namespace
}  // namespace korvel
