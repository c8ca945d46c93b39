/*
 * Tests a single state against a scene's bounds, and runs the walk over a whole interval by
 * answering each moment it asks for.
 */
#include "passes/search/sector/sector_windows.h"

#include <utility>

#include "passes/search/sector/sector_bounds.h"
#include "passes/search/sector/sector_walker.h"

namespace korvel::passes {

bool illuminated(const SectorScene& scene, const EarthFixedState& object) {
  const SectorBounds bounds(scene);
  BoundSample s;
  s.object = {StateStatus::Ok, object};
  bounds.measure(s);
  return bounds.inside(s);
}

SectorSearch findSectorWindows(const StateFunction& stateAt, const SectorScene& scene, double start,
                               double end, double limit) {
  SectorWalker walker(scene, start, end, limit, stateAt);
  while (!walker.done()) walker.take(stateAt(walker.next()));
  // search() refers into the walker, so without the move the list of windows would be copied.
  return std::move(walker.search());
}

}  // namespace korvel::passes
