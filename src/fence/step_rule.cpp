/*
 * Sorts the object's direction from the fence into three cases: too low, in a beam band, or near
 * the fence with a normal or fine step.
 */
#include "fence/step_rule.h"

namespace korvel {

namespace {

constexpr Single ELEVATION_FLOOR = -8;
constexpr Single FINE_BAND_LOW = 60;
constexpr Single FINE_BAND_HIGH = 120;

bool inBeamBand(Single azimuth) {
  return (azimuth > 91 && azimuth < 92) || (azimuth > 271 && azimuth < 272);
}

}  // namespace

StepDecision decideStep(Single fenceAzimuth, Single fenceElevation) {
  // Written as a negated test so that a NaN elevation also takes the uncounted one-minute step.
  if (!(fenceElevation > ELEVATION_FLOOR)) return {ONE_MINUTE, false, false};
  Single step = NEAR_STEP;
  if (fenceAzimuth > FINE_BAND_LOW && fenceAzimuth < FINE_BAND_HIGH) step = FINE_STEP;
  // After a hit the next time tried is one minute later.
  if (inBeamBand(fenceAzimuth)) return {ONE_MINUTE, true, true};
  return {step, true, false};
}

bool observerSees(Single observerElevation) { return observerElevation > 0; }

}  // namespace korvel
