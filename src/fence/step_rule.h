// The step rule of the crossing search: from where the object stands as seen
// from the fence transmitter, the next step, whether the step is counted and
// whether the object is in one of the beam bands.
#pragma once

#include "textio/numbers.h"

namespace korvel {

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
