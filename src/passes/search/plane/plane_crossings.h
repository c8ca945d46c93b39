// The event finder of a `plane` transmitter: every moment an object passes
// through the vertical plane with its elevation from the transmitter above
// the plane's minimum.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/common/search_types.h"
#include "passes/search/common/sight_bound.h"

namespace korvel::passes {

struct PlaneCrossing {
  double time = 0;        // UTC seconds from 1970
  double beam = 0;        // the beam's azimuth: the plane's azimuth or the one opposite
  EarthFixedState state;  // the object at that moment
  Look fromTransmitter;
};

struct PlaneSearch {
  std::vector<PlaneCrossing> crossings;  // in time order
  ObjectSearchEnd end = ObjectSearchEnd::WindowEnd;
  double endTime = 0;  // unless WindowEnd: the first moment without a state, to a second
  std::size_t planeCrossings = 0;  // of the whole plane, whatever the elevation
};

// Every crossing in [start, end]. The window is stepped by the longest step
// a bound on the object's motion proves to hold at most one crossing (see
// plane_step_bound.h); a shorter step than that bound in which the distance
// to the plane turns back toward zero without reaching it is searched for a
// grazing pair. Each crossing is refined to a millisecond.
// A crossing that provably stands below the plane's minimum elevation, or
// below the cut of `observer` when one is given, is counted but not refined
// nor returned.
PlaneSearch findPlaneCrossings(const StateFunction& stateAt, const SiteFrame& transmitter,
                               const PlaneGeometry& plane, double start, double end,
                               const SightCone* observer = nullptr);

}  // namespace korvel::passes
