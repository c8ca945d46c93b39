// The event finder of a `sector` transmitter: every interval in which an
// object is inside the illuminated volume and above the observer's
// elevation cut.
#pragma once

#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/common/search_types.h"

namespace korvel::passes {

// Where an illumination may happen: the volume seen from the transmitter,
// and the observer with its elevation cut (exclusive).
struct SectorScene {
  SiteFrame transmitter;
  SectorGeometry sector;
  SiteFrame observer;
  double minimumElevation = 0;  // degrees
};

struct SectorWindow {
  double start = 0, end = 0;  // UTC seconds from 1970
  // The states the search found at both ends (the model's own velocity).
  EarthFixedState startState{}, endState{};
};

struct SectorSearch {
  std::vector<SectorWindow> windows;  // in time order
  ObjectSearchEnd end = ObjectSearchEnd::WindowEnd;
  double endTime = 0;     // unless WindowEnd: the first moment without a state, to a second
  double searchedTo = 0;  // the search covered [start, searchedTo]
  // Calls of the state function: the steps, and the edges refined.
  std::size_t stepCalls = 0, edgeCalls = 0;
};

// True when the object is in the volume and seen above the cut.
bool illuminated(const SectorScene& scene, const EarthFixedState& object);

// Every window that begins in [start, end]. A window open at `start` begins
// there; one open at `end` is followed to its close, but no further than
// `limit`. Each step is the longest in which a bound on the object's speed
// and acceleration proves that no bounding surface is crossed twice, or
// that one keeps the object outside; longer while the object is provably
// out of sight. Where no step can be proven the shortest is taken, and a
// bound that turns back toward zero in it is searched for a grazing pair.
// Both edges are refined to a hundredth of a second.
SectorSearch findSectorWindows(const StateFunction& stateAt, const SectorScene& scene, double start,
                               double end, double limit);

}  // namespace korvel::passes
