/*
 * Runs the search as a loop in which the walker names the next moment and gets its state back,
 * until it reports done.
 */
#include "passes/search/plane/plane_crossings.h"

#include <utility>

#include "passes/search/plane/plane_walker.h"

namespace korvel::passes {

PlaneSearch findPlaneCrossings(const StateFunction& stateAt, const SiteFrame& transmitter,
                               const PlaneGeometry& plane, double start, double end,
                               const SightCone* observer) {
  PlaneWalker walker(transmitter, plane, start, end, observer, stateAt);
  while (!walker.done()) walker.take(stateAt(walker.next()));
  // Without the move, a reference into the local walker would be copied.
  return std::move(walker.search());
}

}  // namespace korvel::passes
