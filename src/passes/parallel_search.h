// The search of many objects over one window, spread over threads. Each
// object is searched alone (the models are pure), so the merged result is
// the same for any number of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "passes/object_search.h"
#include "passes/tracked_object.h"

namespace korvel::passes {

// Counters the workers raise while they search; read by a progress display.
struct SearchProgress {
  std::atomic<std::size_t> objectsDone{0};
  std::atomic<std::size_t> crossingsFound{0};
};

// An object whose model gave up: its search ends for good.
struct ObjectEnd {
  std::size_t object = 0;
  SearchEnd end = SearchEnd::WindowEnd;
  double time = 0;
};

struct SearchResult {
  std::vector<PassCrossing> crossings;  // by time, then by object
  std::vector<ObjectEnd> ends;          // by object
};

// Searches every object not marked in `ended` over [start, end] and marks
// those whose model gave up. `wait` is called on the calling thread about
// ten times a second while the workers run.
SearchResult searchObjects(const std::vector<TrackedObject>& objects, std::vector<char>& ended,
                           const SearchSetup& setup, double start, double end, unsigned threads,
                           SearchProgress& progress, const std::function<void()>& wait);

}  // namespace korvel::passes
