// The step rule of the crossing search: from where the object stands as seen
// from the fence transmitter, the next step, whether the step is counted and
// whether the object is in one of the beam bands.
#pragma once

#include "textio/numbers.h"

namespace korvel {

// The steps of the search's time offset, days: about a minute, 1.7 s near
// the fence, 0.43 s where the object stands in the fine band.
inline constexpr Single ONE_MINUTE = 0.0006944f;
inline constexpr Single NEAR_STEP = 2e-5f;
inline constexpr Single FINE_STEP = 5e-6f;

struct StepDecision {
  Single nextStep;  // days
  bool counted;     // the fence elevation is above the floor
  bool beamHit;     // counted and the fence azimuth lies in a beam band
};

// Every comparison is strict: 91, 92, 271, 272, 60, 120 and -8 themselves
// fail their tests.
StepDecision decideStep(Single fenceAzimuth, Single fenceElevation);
// The observer sees a beam hit when the object stands above the horizon.
bool observerSees(Single observerElevation);

}  // namespace korvel
