#include "passes/search/parallel_search.h"

#include <algorithm>

#include "passes/search/parallel_for.h"

namespace korvel::passes {

namespace {

bool earlier(const PassCrossing& a, const PassCrossing& b) {
  if (a.time != b.time) return a.time < b.time;
  if (a.object != b.object) return a.object < b.object;
  return a.beam < b.beam;
}

bool startsEarlier(const IlluminationWindow& a, const IlluminationWindow& b) {
  if (a.start != b.start) return a.start < b.start;
  return a.object < b.object;
}

}  // namespace

SearchState searchStateFor(std::size_t objects, double start) {
  return {std::vector<char>(objects, 0), std::vector<double>(objects, start)};
}

SearchResult searchObjects(const std::vector<TrackedObject>& objects, SearchState& state,
                           const SearchSetup& setup, double start, double end, double limit,
                           unsigned threads, SearchProgress& progress,
                           const std::function<void()>& wait) {
  std::vector<ObjectSearch> results(objects.size());
  parallelFor(
      objects.size(), threads,
      [&](std::size_t i) {
        // A window followed past the end of the last part has been searched.
        const double from = std::max(start, state.searchedTo[i]);
        if (!state.ended[i] && from <= end) {
          results[i] = searchObject(objects[i], i, setup, from, end, limit);
          state.searchedTo[i] = results[i].searchedTo;
          progress.crossingsFound += results[i].crossings.size() + results[i].windows.size();
        }
        ++progress.objectsDone;
      },
      wait);

  SearchResult merged;
  std::size_t total = 0, windows = 0;
  for (const ObjectSearch& r : results) {
    total += r.crossings.size();
    windows += r.windows.size();
  }
  merged.crossings.reserve(total);
  merged.windows.reserve(windows);
  for (std::size_t i = 0; i < results.size(); ++i) {
    ObjectSearch& r = results[i];
    merged.crossings.insert(merged.crossings.end(), r.crossings.begin(), r.crossings.end());
    merged.windows.insert(merged.windows.end(), r.windows.begin(), r.windows.end());
    if (r.end != ObjectSearchEnd::WindowEnd) {
      state.ended[i] = 1;
      merged.ends.push_back({i, r.end, r.endTime});
    }
  }
  std::sort(merged.crossings.begin(), merged.crossings.end(), earlier);
  std::sort(merged.windows.begin(), merged.windows.end(), startsEarlier);
  return merged;
}

}  // namespace korvel::passes
