// The search of near-earth SGP4 objects many at a time: each thread holds
// a group of lanes, one object's plane or sector walk in each, and propagates
// every lane to the moment its walk needs with one call of the batch
// propagator, and turns them to the Earth-fixed frame together. A lane whose walk is done takes the
// next object. Each object's walk is the same as when searched alone, so the results do not depend
// on the lanes or the threads.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geo/earth_frame.h"
#include "passes/objects/tracked_object.h"
#include "passes/search/object_search.h"
#include "passes/search/plane/plane_walker.h"
#include "passes/search/sector/sector_walker.h"
#include "sgp4/lanes/propagator_lanes.h"

namespace korvel::passes {

// The lanes each thread propagates together: 32 ran the catalogue day a few
// per cent faster than 8, 16 or 64 with AVX-512 vectors of 8.
constexpr std::size_t LANES_PER_THREAD = 32;

// The path named by the environment variable KORVEL_PROPAGATOR: "batch"
// (also when unset or empty) or "scalar"; otherwise an error naming it.
struct PropagatorChoice {
  PropagatorPath path = PropagatorPath::Batch;
  std::string error;
};
PropagatorChoice propagatorFromEnvironment();

// True for the objects the lanes search: near-earth SGP4 ones, on the
// batch path.
bool searchedInLanes(const TrackedObject& object, const SearchSetup& setup);

// One object to search, from `start` to `end` (a plane's window ends
// there; a sector's window open at `end` is followed up to `limit`).
struct LaneTask {
  std::size_t index = 0;
  const TrackedObject* object = nullptr;
  double start = 0, end = 0, limit = 0;
};

class LaneSearch {
 public:
  LaneSearch(const SearchSetup& setup, std::size_t lanes);
  // The lanes' state functions point into the search.
  LaneSearch(const LaneSearch&) = delete;
  LaneSearch& operator=(const LaneSearch&) = delete;

  // Searches the objects `take` hands out (none left: empty) until all are
  // done, each as searchObject would, giving each result to `done`.
  void run(const std::function<std::optional<LaneTask>()>& take,
           const std::function<void(std::size_t, ObjectSearch&&)>& done);

 private:
  struct Lane {
    LaneTask task;
    bool busy = false;                         // searching an object
    bool loaded = false;                       // its model in the propagator
    bool probing = false;                      // one state at the end first: see mayEverBeSeen
    std::optional<PlaneWalker> walker;         // a plane's walk
    std::optional<SectorWalker> sectorWalker;  // or a sector's
    // Then the peak of each window it found, one after the other.
    std::optional<WindowPeakWalker> peakWalker;
    std::vector<std::optional<StateAt>> peaks;
    std::size_t peakCalls = 0;
    std::size_t propagations = 0;
    StateFunction at;  // the object's state at once: the rare paths, printed states, lit time
    double next() const {
      if (probing) return task.end;
      if (walker) return walker->next();
      return peakWalker ? peakWalker->next() : sectorWalker->next();
    }
  };

  ObjectState stateOf(const sgp4::PropagationResult& result, double t);
  // The same with the sidereal angle's cosine and sine.
  static ObjectState stateOf(const sgp4::PropagationResult& result, double cosine, double sine);
  void load(std::size_t lane, const LaneTask& task);
  // Starts the lane's walk of its object.
  void startWalk(Lane& lane);
  // Feeds a sector's lane; true when its object is done.
  bool feedSector(Lane& lane, const ObjectState& state);
  // Feeds the lane its state; when its object is done, gives the result
  // to `done` and frees the lane.
  void feed(Lane& lane, const ObjectState& state,
            const std::function<void(std::size_t, ObjectSearch&&)>& done);

  const SearchSetup& setup_;
  SightCone observerSight_;
  SectorScene scene_;
  SiderealClock clock_;
  sgp4::PropagatorLanes propagator_;
  std::vector<Lane> lanes_;
  std::vector<double> minutes_;
  std::vector<sgp4::PropagationResult> results_;
  std::vector<double> angles_, sines_, cosines_;  // each lane's sidereal angle
};

}  // namespace korvel::passes
