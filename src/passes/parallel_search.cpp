/*
 * Spreads the objects over worker threads, then merges their results on the calling thread. A
 * worker writes just to its own slot of a vector sized beforehand, so the threads share nothing
 * but the atomic counters. The marks in `ended` are read by the workers and set in the merge, once
 * parallelFor is over.
 */
#include "passes/parallel_search.h"

#include <algorithm>

#include "passes/parallel_for.h"

namespace korvel::passes {

namespace {

// Ties in time go to the object, then the beam: std::sort is not stable and would leave equal
// times in no fixed order.
bool earlier(const PassCrossing& a, const PassCrossing& b) {
  if (a.time != b.time) return a.time < b.time;
  if (a.object != b.object) return a.object < b.object;
  return a.beam < b.beam;
}

}  // namespace

SearchResult searchObjects(const std::vector<TrackedObject>& objects, std::vector<char>& ended,
                           const SearchSetup& setup, double start, double end, unsigned threads,
                           SearchProgress& progress, const std::function<void()>& wait) {
  std::vector<ObjectSearch> results(objects.size());
  parallelFor(
      objects.size(), threads,
      [&](std::size_t i) {
        if (!ended[i]) {
          results[i] = searchObject(objects[i], i, setup, start, end);
          progress.crossingsFound += results[i].crossings.size();
        }
        // Ended objects count too, so a window raises this by objects.size().
        ++progress.objectsDone;
      },
      wait);

  SearchResult merged;
  std::size_t total = 0;
  for (const ObjectSearch& r : results) total += r.crossings.size();
  merged.crossings.reserve(total);
  for (std::size_t i = 0; i < results.size(); ++i) {
    ObjectSearch& r = results[i];
    merged.crossings.insert(merged.crossings.end(), r.crossings.begin(), r.crossings.end());
    if (r.end != SearchEnd::WindowEnd) {
      ended[i] = 1;
      merged.ends.push_back({i, r.end, r.endTime});
    }
  }
  std::sort(merged.crossings.begin(), merged.crossings.end(), earlier);
  return merged;
}

}  // namespace korvel::passes
