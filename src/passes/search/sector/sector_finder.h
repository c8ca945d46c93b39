// The sector search's work around one sample: its bounds measured, how
// long it provably stays out of sight, and where a bound changes sign
// between two samples, refined through a state function at once.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "passes/search/common/search_types.h"
#include "passes/search/common/sight_bound.h"
#include "passes/search/sector/sector_bounds.h"

namespace korvel::passes {

// A bound's change of sign: the bound and the first sample on its far side.
struct SectorRoot {
  std::size_t bound = 0;
  BoundSample at;
};

// The refinement of the moment bound k changes sign between two samples
// as a walk fed states: Newton's method on the bound's value with its
// rate, kept inside the bracket, to a hundredth of a second. Its root is
// the first sample known on the later sample's side.
class RootRefinement {
 public:
  RootRefinement(std::size_t k, const BoundSample& lo, const BoundSample& hi);
  bool done() const { return done_; }
  // The moment whose sample the refinement needs next; not done.
  double next() const { return t_; }
  void take(const BoundSample& s);
  SectorRoot root() const { return {k_, hi_}; }

 private:
  // Aims the next sample at t, or ends when the bracket is closed.
  void aim(double t);

  std::size_t k_ = 0;
  BoundSample lo_, hi_;
  bool loSide_ = false;
  int iteration_ = 0;
  double t_ = 0;
  bool done_ = false;
};

// Sorted by the moment of each root.
std::vector<SectorRoot> rootsOf(const std::vector<RootRefinement>& refinements);

struct SectorFinder {
  const StateFunction& stateAt;
  SectorBounds bounds;
  SightCone transmitterSight, observerSight;
  std::size_t stepCalls = 0, edgeCalls = 0;

  // The function must outlive the finder.
  SectorFinder(const StateFunction& f, const SectorScene& s);

  // How long the object provably stays out of sight of the transmitter's
  // lowest elevation or of the observer's cut.
  double unseenFor(const BoundSample& s) const;
  // A sample of the state at t, measured.
  BoundSample measured(double t, const ObjectState& state) const;
  // Samples from the state function: a step's, an edge's.
  BoundSample step(double t);
  BoundSample edge(double t);
  // Where some bound changes sign in (a, b), in time order. Within a
  // proven step a bound changes sign at most once; otherwise one that
  // turns back toward zero may do so twice.
  std::vector<SectorRoot> rootsIn(const BoundSample& a, const BoundSample& b, bool proven);
  // The same to be refined: a grazing pair is split at once.
  std::vector<RootRefinement> refinementsIn(const BoundSample& a, const BoundSample& b,
                                            bool proven);

 private:
  std::optional<BoundSample> grazingSplit(std::size_t k, const BoundSample& lo,
                                          const BoundSample& hi);
};

}  // namespace korvel::passes
