// The seconds of an illumination window in which a transmitter's beam
// steps light the object.
#pragma once

#include "passes/objects/beam_steps.h"
#include "passes/search/object_search.h"
#include "passes/search/sector/window_peak.h"

namespace korvel::passes {

// The lit seconds from `from` to `to` (the window's ends with their
// states, the model's own velocity): the azimuth from the transmitter and
// its rate sampled about every few degrees it turns, between the samples a
// cubic through both.
double windowLitSeconds(const StateFunction& stateAt, const SearchSetup& setup,
                        const BeamSteps& steps, const StateAt& from, const StateAt& to);

}  // namespace korvel::passes
