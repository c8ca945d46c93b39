/*
 * Walks along one object's path and collects the intervals it spends inside the bounds, as a state
 * machine fed one state at a time. Each take reads the state at want_ as the end of a step or,
 * while edges_ is set, as a sample for the refinement in hand, then sets the next want_ or
 * finishes. The roots found between a_ and b_ are replayed in time order through mark, which opens
 * and closes windows, before b_ becomes the next a_.
 */
#include "passes/search/sector/sector_walker.h"

#include <algorithm>
#include <array>

#include "passes/search/common/model_end.h"

namespace korvel::passes {

namespace {

constexpr double END_TOLERANCE = 1;  // seconds, for the moment a model gives up

}  // namespace

SectorWalker::SectorWalker(const SectorScene& scene, double start, double end, double limit,
                           const StateFunction& at)
    : finder_(at, scene), start_(start), end_(end), limit_(limit), want_(start) {
  search_.searchedTo = start;
}

void SectorWalker::track(const BoundSample& s, bool inside) {
  if (inside && !open_) {
    open_ = true;
    current_.start = s.t;
    current_.startState = s.object.state;
  } else if (!inside && open_) {
    open_ = false;
    // A window that would close at the very moment it opened is dropped, as when start, end and
    // limit coincide.
    if (s.t > current_.start) {
      current_.end = s.t;
      current_.endState = s.object.state;
      search_.windows.push_back(current_);
    }
  }
}

bool SectorWalker::mark(const BoundSample& s, bool inside) {
  // With end_ at 1000 and a window open, leaving at 1040 closes it there and stops the search; an
  // entry at 1040 stops it with nothing opened.
  if (s.t > end_ && inside != open_) {
    if (!inside) track(s, false);
    search_.searchedTo = s.t;
    return false;
  }
  track(s, inside);
  return true;
}

bool SectorWalker::staysOutside(const BoundSample& from, const BoundSample& to,
                                const SectorStep& step) const {
  return step.outside || (step.proven && !finder_.bounds.mayBeInside(from, to));
}

// The inside status follows the sides of the bounds from one change of
// sign to the next; outside throughout when a bound or the sight keeps the
// object out.
bool SectorWalker::searchStep(const BoundSample& from, const BoundSample& to,
                              const SectorStep& step) {
  if (staysOutside(from, to, step)) return mark(from, false);
  return searchRoots(from, to, finder_.rootsIn(from, to, step.proven));
}

bool SectorWalker::searchRoots(const BoundSample& from, const BoundSample& to,
                               const std::vector<SectorRoot>& roots) {
  std::array<bool, BOUNDS> sides{};
  for (std::size_t k = 0; k < BOUNDS; ++k) sides[k] = onInside(from.value[k]);
  for (const SectorRoot& root : roots) {
    if (root.at.t <= from.t || root.at.t >= to.t) continue;
    sides[root.bound] = onInside(root.at.value[root.bound]);
    // A side counts a value of exactly zero as inside, but the observer's cut is exclusive, so
    // that bound must also be above zero.
    if (!mark(root.at, finder_.bounds.insideOf(sides) && root.at.value[OBSERVER] > 0)) return false;
  }
  return true;
}

void SectorWalker::finish() {
  search_.stepCalls = finder_.stepCalls;
  search_.edgeCalls = finder_.edgeCalls;
  done_ = true;
}

void SectorWalker::advance() {
  const double until = open_ ? limit_ : end_;
  if (!(a_.t < until)) {
    track(a_, false);
    search_.searchedTo = a_.t;
    return finish();
  }
  // Out of sight the step may be longer than the bounds' own.
  const double unseenFor = open_ ? 0 : finder_.unseenFor(a_);
  step_ = finder_.bounds.stepAfter(a_, unseenFor, hint_);
  if (unseenFor > step_.seconds) step_ = {unseenFor, true, true};
  // A proof for the whole step also holds for the part that is left when the step is cut at
  // `until`.
  want_ = std::min(a_.t + step_.seconds, until);
}

void SectorWalker::take(const ObjectState& state) {
  if (edges_) {
    ++finder_.edgeCalls;
    refinements_[refining_].take(finder_.measured(want_, state));
    return nextRefinement();
  }
  ++finder_.stepCalls;
  const BoundSample b = finder_.measured(want_, state);
  if (first_) {
    first_ = false;
    if (!b.ok()) {
      search_.end = searchEndOf(b.object.status);
      search_.endTime = start_;
      return finish();
    }
    a_ = b;
    track(a_, finder_.bounds.inside(a_));
    return advance();
  }
  if (!b.ok()) {
    // The model gave up within the step: find the moment to a second and
    // search up to the last state it gave.
    const ModelEnd<BoundSample> gaveUp = modelEndBetween(
        a_, b, [this](double t) { return finder_.step(t); }, END_TOLERANCE);
    // Edges are refined at once here through rootsIn, not through next and take; a window still
    // open then closes at the last good state.
    if (searchStep(a_, gaveUp.good, step_)) {
      track(gaveUp.good, false);
      search_.searchedTo = gaveUp.good.t;
    }
    search_.end = searchEndOf(gaveUp.why);
    search_.endTime = gaveUp.bad;
    return finish();
  }
  b_ = b;
  startStep();
}

void SectorWalker::startStep() {
  if (staysOutside(a_, b_, step_)) {
    if (!mark(a_, false)) return finish();
    return endStep();
  }
  refinements_ = finder_.refinementsIn(a_, b_, step_.proven);
  refining_ = 0;
  edges_ = true;
  nextRefinement();
}

void SectorWalker::nextRefinement() {
  while (refining_ < refinements_.size() && refinements_[refining_].done()) ++refining_;
  if (refining_ < refinements_.size()) {
    want_ = refinements_[refining_].next();
    return;
  }
  // Cleared before endStep asks for the next step's state, or take would feed that state to a
  // refinement.
  edges_ = false;
  if (!searchRoots(a_, b_, rootsOf(refinements_))) return finish();
  endStep();
}

void SectorWalker::endStep() {
  if (!mark(b_, finder_.bounds.inside(b_))) return finish();
  // Taken before a_ moves on: after a step from 100 to 160 the next tries begin at 60 seconds.
  hint_ = b_.t - a_.t;
  a_ = b_;
  advance();
}

}  // namespace korvel::passes
