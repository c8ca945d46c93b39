// The search of many objects over one window, spread over threads. Each
// object's search depends on that object alone (the models are pure, the
// lanes of the batch path independent), so the merged result is the same
// for any number of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

// Counters the workers raise while they search; read by a progress display.
struct SearchProgress {
  std::atomic<std::size_t> objectsDone{0};
  std::atomic<std::size_t> crossingsFound{0};
  std::atomic<std::size_t> propagations{0};    // calls of the model, one per lane and moment
  std::atomic<std::size_t> planeCrossings{0};  // a plane's, whatever the elevation
};

// An object whose model gave up: its search ends for good.
struct ObjectEnd {
  std::size_t object = 0;
  ObjectSearchEnd end = ObjectSearchEnd::WindowEnd;
  double time = 0;
};

struct SearchResult {
  std::vector<PassCrossing> crossings;      // by time, then by object
  std::vector<IlluminationWindow> windows;  // by start, then by object
  std::vector<ObjectEnd> ends;              // by object
};

// Where the search of each object stands between parts of a long run.
struct SearchState {
  std::vector<char> ended;         // the object's model gave up
  std::vector<double> searchedTo;  // the object was searched up to here
};
SearchState searchStateFor(std::size_t objects, double start);

// Searches every object whose model has not given up over [start, end]
// from where its search stands, following windows open at `end` up to
// `limit`, and marks those whose model gave up. `wait` is called on the
// calling thread about ten times a second while the workers run.
SearchResult searchObjects(const std::vector<TrackedObject>& objects, SearchState& state,
                           const SearchSetup& setup, double start, double end, double limit,
                           unsigned threads, SearchProgress& progress,
                           const std::function<void()>& wait);

}  // namespace korvel::passes
