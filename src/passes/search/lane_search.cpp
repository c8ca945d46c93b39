/*
 * Searches many objects at once by keeping their walks in step. Each round of `run` fills the free
 * lanes, asks the busy ones for the moment they need next, propagates them with one batch call and
 * feeds each state back to its own walk. A lane goes from `load`, through one probing state where
 * the object looks out of reach, to a plane walk, or to a sector walk and then its windows' peak
 * walks. The arrays and the propagator's models share the lane's index.
 */
#include "passes/search/lane_search.h"

#include <cstdlib>
#include <utility>

#include "geo/earth_turns.h"
#include "text/printable_text.h"

namespace korvel::passes {

// Unset and empty count as the same. The match is exact, so "Batch" with a capital is refused; a
// refused name still comes back with the batch path, and the filled `error` is what tells the
// caller.
PropagatorChoice propagatorFromEnvironment() {
  const char* value = std::getenv("KORVEL_PROPAGATOR");
  const std::string name = value ? value : "";
  if (name.empty() || name == "batch") return {PropagatorPath::Batch, {}};
  if (name == "scalar") return {PropagatorPath::Scalar, {}};
  return {PropagatorPath::Batch, "the environment variable KORVEL_PROPAGATOR " +
                                     inQuotes(name, 40) + " is not a propagator: batch or scalar"};
}

bool searchedInLanes(const TrackedObject& object, const SearchSetup& setup) {
  return setup.propagator == PropagatorPath::Batch && object.model == ModelKind::Sgp4 &&
         sgp4::PropagatorLanes::accepts(object.sgp4Model);
}

LaneSearch::LaneSearch(const SearchSetup& setup, std::size_t lanes)
    : setup_(setup),
      observerSight_(sightConeOf(setup.observerFrame, setup.minimumElevation)),
      scene_(sectorSceneOf(setup)),
      clock_(*setup.earth),
      propagator_(lanes),
      lanes_(lanes),
      minutes_(lanes, 0),
      results_(lanes),
      angles_(lanes, 0),
      sines_(lanes, 0),
      cosines_(lanes, 1) {
  // Each function keeps the address of its lane, so `lanes_` must keep the size given above:
  // growing it could move the lanes and leave the references dangling. The object is read from the
  // lane's task at the call, so one function serves each object the lane takes.
  for (Lane& lane : lanes_) {
    lane.at = [this, &lane](double t) {
      ++lane.propagations;
      const TrackedObject& object = *lane.task.object;
      return stateOf(sgp4::propagate(object.sgp4Model, (t - object.epoch) / 60), t);
    };
  }
}

ObjectState LaneSearch::stateOf(const sgp4::PropagationResult& result, double t) {
  if (result.status == sgp4::Status::Decayed) return {StateStatus::Decayed, {}};
  if (result.status != sgp4::Status::Ok) return {StateStatus::Failed, {}};
  return {StateStatus::Ok,
          earthFixedStateAt(result.state.position, result.state.velocity, clock_.angle(t))};
}

ObjectState LaneSearch::stateOf(const sgp4::PropagationResult& result, double cosine, double sine) {
  if (result.status == sgp4::Status::Decayed) return {StateStatus::Decayed, {}};
  if (result.status != sgp4::Status::Ok) return {StateStatus::Failed, {}};
  return {StateStatus::Ok,
          earthFixedStateTurned(result.state.position, result.state.velocity, cosine, sine)};
}

void LaneSearch::load(std::size_t index, const LaneTask& task) {
  Lane& lane = lanes_[index];
  lane.task = task;
  lane.busy = true;
  lane.propagations = 0;
  // The bound covers the time up to `limit`, as a sector's window may be followed past `end`. A
  // probing lane gets no walker yet, and `next` gives the window's end.
  lane.probing = !mayEverBeSeen(*task.object, setup_, task.start, task.limit);
  lane.walker.reset();
  lane.sectorWalker.reset();
  lane.peakWalker.reset();
  if (!lane.probing) startWalk(lane);
  propagator_.load(index, task.object->sgp4Model);
  lane.loaded = true;
}

void LaneSearch::startWalk(Lane& lane) {
  const LaneTask& task = lane.task;
  if (setup_.transmitter.kind == GeometryKind::Plane) {
    lane.walker.emplace(setup_.transmitterFrame, setup_.transmitter.plane, task.start, task.end,
                        &observerSight_, lane.at);
  } else {
    lane.sectorWalker.emplace(scene_, task.start, task.end, task.limit, lane.at);
  }
}

bool LaneSearch::feedSector(Lane& lane, const ObjectState& state) {
  if (lane.peakWalker) {
    ++lane.peakCalls;
    lane.peakWalker->take(state);
    if (!lane.peakWalker->done()) return false;
    lane.peaks.push_back(lane.peakWalker->peak());
    lane.peakWalker.reset();
  } else {
    lane.sectorWalker->take(state);
    if (!lane.sectorWalker->done()) return false;
    lane.peaks.clear();
    lane.peakCalls = 0;
  }
  const std::vector<SectorWindow>& windows = lane.sectorWalker->search().windows;
  // The number of peaks is also the index of the next window to treat: with 3 windows and 1 peak,
  // window 1 is next. A peak walk done without a state lets the loop go on, and an empty peak is
  // stored too, so peaks and windows stay paired.
  while (lane.peaks.size() < windows.size()) {
    const SectorWindow& w = windows[lane.peaks.size()];
    lane.peakWalker.emplace(setup_.transmitterFrame, setup_.observerFrame,
                            StateAt{w.start, w.startState}, StateAt{w.end, w.endState});
    if (!lane.peakWalker->done()) return false;
    lane.peaks.push_back(lane.peakWalker->peak());
    lane.peakWalker.reset();
  }
  return true;
}

void LaneSearch::feed(Lane& lane, const ObjectState& state,
                      const std::function<void(std::size_t, ObjectSearch&&)>& done) {
  ObjectSearch search;
  if (lane.probing) {
    // Cleared first, or `next` would go on asking for the window's end after the walk has started.
    lane.probing = false;
    if (state.status != StateStatus::Ok) {
      // The model may give up within the window: search it whole.
      startWalk(lane);
      return;
    }
    search.searchedTo = lane.task.end;
  } else if (lane.sectorWalker) {
    if (!feedSector(lane, state)) return;
    completeSectorSearch(lane.sectorWalker->search(), lane.at, lane.at, *lane.task.object,
                         lane.task.index, setup_, lane.propagations, search, &lane.peaks);
    // The peaks' calls, made in the lanes.
    search.sectorCalls.peaks += lane.peakCalls;
  } else {
    lane.walker->take(state);
    if (!lane.walker->done()) return;
    completePlaneSearch(lane.walker->search(), lane.at, *lane.task.object, lane.task.index, setup_,
                        lane.task.end, search);
  }
  // Taken after the completion, whose calls of `lane.at` raise the count as well.
  search.propagations = lane.propagations;
  lane.busy = false;
  done(lane.task.index, std::move(search));
}

void LaneSearch::run(const std::function<std::optional<LaneTask>()>& take,
                     const std::function<void(std::size_t, ObjectSearch&&)>& done) {
  bool more = true;
  for (;;) {
    std::size_t busy = 0;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      Lane& lane = lanes_[i];
      if (!lane.busy && more) {
        if (const std::optional<LaneTask> task = take()) {
          load(i, *task);
        } else {
          more = false;
        }
      }
      if (!lane.busy && lane.loaded) {
        propagator_.unload(i);
        lane.loaded = false;
      }
      if (lane.busy) {
        ++busy;
        minutes_[i] = (lane.next() - lane.task.object->epoch) / 60;
      }
    }
    if (busy == 0) return;
    propagator_.propagate(minutes_.data(), results_.data());
    // No walk has been fed since the minutes were set, so `next` gives the same moment again. Idle
    // lanes keep old angles, and their results are passed over below.
    for (std::size_t i = 0; i < lanes_.size(); ++i)
      if (lanes_[i].busy) angles_[i] = clock_.angle(lanes_[i].next());
    sinesAndCosines(angles_.data(), sines_.data(), cosines_.data(), lanes_.size());
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      Lane& lane = lanes_[i];
      if (!lane.busy) continue;
      ++lane.propagations;
      feed(lane, stateOf(results_[i], cosines_[i], sines_[i]), done);
    }
  }
}

}  // namespace korvel::passes
