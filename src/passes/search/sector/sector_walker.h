// The sector search of one object as a walk that can be fed states from
// outside: it says the moment its next step or edge refinement needs a
// state at next and takes that state, so a driver can propagate many
// objects' walks together. The rare paths (a grazing pair, the moment the
// model gives up) sample through a function at once. Fed one state at a time from
// the same function it is the search of findSectorWindows.
#pragma once

#include <cstddef>
#include <vector>

#include "passes/search/common/search_types.h"
#include "passes/search/sector/sector_bounds.h"
#include "passes/search/sector/sector_finder.h"
#include "passes/search/sector/sector_windows.h"

namespace korvel::passes {

class SectorWalker {
 public:
  // The search of findSectorWindows(at, scene, start, end, limit); `at`
  // must outlive the walker.
  SectorWalker(const SectorScene& scene, double start, double end, double limit,
               const StateFunction& at);

  bool done() const { return done_; }
  // The moment (UTC seconds) whose state the walk needs next; not done.
  double next() const { return want_; }
  // The state at `next()`.
  void take(const ObjectState& state);
  // What the walk found; complete when done.
  SectorSearch& search() { return search_; }

 private:
  void advance();
  void finish();
  // Opens or closes the window at a sample.
  void track(const BoundSample& s, bool inside);
  // The same, false (and the search stops there) when a window would
  // open, or has closed, after the end.
  bool mark(const BoundSample& s, bool inside);
  // The inside status through the step from one sample to the next; false
  // when the search stops in it.
  bool searchStep(const BoundSample& from, const BoundSample& to, const SectorStep& step);
  // The same from the roots refined in it.
  bool searchRoots(const BoundSample& from, const BoundSample& to,
                   const std::vector<SectorRoot>& roots);
  // True when the step keeps the object outside throughout.
  bool staysOutside(const BoundSample& from, const BoundSample& to, const SectorStep& step) const;
  // After a step's sample: its edges refined, then the next step.
  void startStep();
  void nextRefinement();
  void endStep();

  SectorFinder finder_;
  double start_ = 0, end_ = 0, limit_ = 0;
  SectorSearch search_;
  bool first_ = true, done_ = false;
  bool open_ = false;  // a window is open
  SectorWindow current_;
  BoundSample a_;  // the last step's sample
  BoundSample b_;  // the step's new sample while its edges are refined
  std::vector<RootRefinement> refinements_;
  std::size_t refining_ = 0;  // the refinement being fed
  bool edges_ = false;        // edges are being refined
  SectorStep step_;
  double hint_ = 60;  // seconds, where the step bound's tries begin: the last step
  double want_ = 0;
};

}  // namespace korvel::passes
