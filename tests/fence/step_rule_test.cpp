// The search's step rule at the boundaries of its bands.
#include "fence/step_rule.h"

#include <gtest/gtest.h>

#include "fence/search.h"

namespace korvel {
namespace {

struct StepCase {
  Single azimuth;
  Single elevation;
  Single step;
  bool counted;
  bool hit;
};

TEST(StepRule, BandsAndFloorAreStrict) {
  const StepCase cases[] = {
      // Far below the fence's horizon: minute steps, not counted, no hit.
      {91.5f, -8.0f, ONE_MINUTE, false, false},
      {91.5f, -30.0f, ONE_MINUTE, false, false},
      {200.0f, -8.0f, ONE_MINUTE, false, false},
      // Just above the floor: counted.
      {200.0f, -7.99f, NEAR_STEP, true, false},
      // The eastern approach band 60..120 takes the fine step, ends excluded.
      {60.0f, 10.0f, NEAR_STEP, true, false},
      {60.01f, 10.0f, FINE_STEP, true, false},
      {119.99f, 10.0f, FINE_STEP, true, false},
      {120.0f, 10.0f, NEAR_STEP, true, false},
      {90.99f, 10.0f, FINE_STEP, true, false},
      // The beam bands, ends excluded; a hit jumps one minute.
      {91.0f, 10.0f, FINE_STEP, true, false},
      {91.5f, 10.0f, ONE_MINUTE, true, true},
      {92.0f, 10.0f, FINE_STEP, true, false},
      {271.0f, 10.0f, NEAR_STEP, true, false},
      {271.5f, 10.0f, ONE_MINUTE, true, true},
      {272.0f, 10.0f, NEAR_STEP, true, false},
      // Near 271 there is no fine step.
      {270.5f, 10.0f, NEAR_STEP, true, false},
      // A hit just below the transmitter's horizon is still a hit.
      {91.5f, -7.5f, ONE_MINUTE, true, true},
  };
  for (const StepCase& c : cases) {
    const StepDecision d = decideStep(c.azimuth, c.elevation);
    EXPECT_EQ(d.nextStep, c.step) << c.azimuth << " " << c.elevation;
    EXPECT_EQ(d.counted, c.counted) << c.azimuth << " " << c.elevation;
    EXPECT_EQ(d.beamHit, c.hit) << c.azimuth << " " << c.elevation;
  }
}

TEST(StepRule, ObserverSeesOnlyAboveTheHorizon) {
  EXPECT_TRUE(observerSees(5.0f));
  EXPECT_TRUE(observerSees(0.001f));
  EXPECT_FALSE(observerSees(0.0f));
  EXPECT_FALSE(observerSees(-0.0f));
  EXPECT_FALSE(observerSees(-3.0f));
}

}  // namespace
}  // namespace korvel
