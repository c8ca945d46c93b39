// The notices that end a run of the search.
#include "fence/end_notices.h"

#include <gtest/gtest.h>

#include "support/scripted_device.h"
#include "textio/pc.h"
#include "textio/screen.h"

namespace korvel {
namespace {

// Runs each notice against a scripted device that holds a single answer, the Enter key. A test
// that finds the answers empty afterwards has shown that the notice waited for input and took it.
// The PC only points to the device, which is declared first and so is destroyed last.
struct NoticeFixture : ::testing::Test {
  NoticeFixture() {
    pc.device = &device;
    device.answers.push_back("\r");
  }
  ScriptedDevice device;
  Pc pc;
};

TEST_F(NoticeFixture, StepLimitNamesTheObjectAndWaitsForEnter) {
  // The object name keeps its padding, which is why three blanks stand before "have".
  noVisibilityNotice(pc, STEP_LIMIT + 1, "ISS  ");
  // The answer's line end scrolled the notice up by one.
  EXPECT_EQ(rowText(pc.screen, 22),
            "Sorry, Your location and ISS   have no mutual visibility to the fan beam.");
  EXPECT_EQ(rowText(pc.screen, 23), "Hit ENTER to continue?");
  EXPECT_TRUE(device.answers.empty());
}

TEST_F(NoticeFixture, EndOfListGivesOnlyThePrompt) {
  noVisibilityNotice(pc, END_OF_LIST, "ISS  ");
  // Rows count from 1, and all of them are searched, so the sentence cannot hide on another row.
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
