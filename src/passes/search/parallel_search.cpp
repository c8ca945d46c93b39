#include "passes/search/parallel_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

#include "passes/search/lane_search.h"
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

// The items of every object's list joined in object order and sorted
// stably by `less`, whose first criterion is `key`, on several threads:
// the items are dealt by key into buckets of ranges of keys, each bucket
// in object order, and each bucket is sorted alone. The order is that of
// one stable sort of the whole, whatever the number of threads. The
// objects' lists are emptied.
template <typename T, typename Key, typename Less>
std::vector<T> sortedUnion(std::vector<ObjectSearch>& results, std::vector<T> ObjectSearch::*list,
                           unsigned threads, Key key, Less less) {
  std::size_t total = 0;
  for (const ObjectSearch& r : results) total += (r.*list).size();
  if (total == 0) return {};
  const std::size_t objects = results.size();
  const std::size_t ranges = std::clamp<std::size_t>(threads, 1, objects);
  const auto rangeOf = [&](std::size_t r) {
    return std::pair{r * objects / ranges, (r + 1) * objects / ranges};
  };
  std::vector<double> lows(ranges, HUGE_VAL), highs(ranges, -HUGE_VAL);
  parallelFor(ranges, threads, [&](std::size_t r) {
    for (std::size_t i = rangeOf(r).first; i < rangeOf(r).second; ++i)
      for (const T& item : results[i].*list) {
        lows[r] = std::min(lows[r], key(item));
        highs[r] = std::max(highs[r], key(item));
      }
  });
  const double low = *std::min_element(lows.begin(), lows.end());
  const double span = *std::max_element(highs.begin(), highs.end()) - low;
  const std::size_t buckets = 4 * ranges;
  const auto bucketOf = [&](const T& item) {
    if (!(span > 0)) return std::size_t{0};
    // Monotone in the key, so the buckets are in order; not a number in
    // the first.
    const double at = (key(item) - low) / span * static_cast<double>(buckets);
    if (!(at > 0)) return std::size_t{0};
    return at < static_cast<double>(buckets) ? static_cast<std::size_t>(at) : buckets - 1;
  };
  // Where each range's items of each bucket go.
  std::vector<std::size_t> places(ranges * buckets, 0);
  parallelFor(ranges, threads, [&](std::size_t r) {
    for (std::size_t i = rangeOf(r).first; i < rangeOf(r).second; ++i)
      for (const T& item : results[i].*list) ++places[r * buckets + bucketOf(item)];
  });
  std::vector<std::size_t> bucketStarts(buckets + 1, 0);
  std::size_t at = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    bucketStarts[b] = at;
    for (std::size_t r = 0; r < ranges; ++r) {
      const std::size_t n = places[r * buckets + b];
      places[r * buckets + b] = at;
      at += n;
    }
  }
  bucketStarts[buckets] = at;
  std::vector<T> all;
  all.reserve(total);
  prepareStorage(all.data(), total * sizeof(T), threads);
  all.resize(total);
  parallelFor(ranges, threads, [&](std::size_t r) {
    for (std::size_t i = rangeOf(r).first; i < rangeOf(r).second; ++i) {
      std::vector<T>& items = results[i].*list;
      for (T& item : items) all[places[r * buckets + bucketOf(item)]++] = std::move(item);
      std::vector<T>().swap(items);  // freed here, on the threads
    }
  });
  parallelFor(buckets, threads, [&](std::size_t b) {
    std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(bucketStarts[b]),
                     all.begin() + static_cast<std::ptrdiff_t>(bucketStarts[b + 1]), less);
  });
  return all;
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
  const auto finish = [&](std::size_t i, ObjectSearch&& search) {
    results[i] = std::move(search);
    const ObjectSearch& r = results[i];
    state.searchedTo[i] = r.searchedTo;
    progress.crossingsFound += r.crossings.size() + r.windows.size();
    progress.propagations += r.propagations;
    progress.planeCrossings += r.planeCrossings;
    ++progress.objectsDone;
  };
  // A window followed past the end of the last part has been searched.
  const auto from = [&](std::size_t i) { return std::max(start, state.searchedTo[i]); };
  const auto searched = [&](std::size_t i) { return !state.ended[i] && from(i) <= end; };
  if (setup.propagator != PropagatorPath::Batch) {
    parallelFor(
        objects.size(), threads,
        [&](std::size_t i) {
          if (searched(i))
            return finish(i, searchObject(objects[i], i, setup, from(i), end, limit));
          ++progress.objectsDone;
        },
        wait);
  } else {
    // Each thread takes the objects in turn: those of the lanes into its
    // lanes, any other searched alone at once.
    std::atomic<std::size_t> next{0};
    const auto take = [&]() -> std::optional<LaneTask> {
      for (std::size_t i = next++; i < objects.size(); i = next++) {
        if (!searched(i)) {
          ++progress.objectsDone;
        } else if (searchedInLanes(objects[i], setup)) {
          return LaneTask{i, &objects[i], from(i), end, limit};
        } else {
          finish(i, searchObject(objects[i], i, setup, from(i), end, limit));
        }
      }
      return std::nullopt;
    };
    const auto workers = static_cast<unsigned>(
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(objects.size(), 1)));
    parallelFor(
        workers, workers,
        [&](std::size_t) { LaneSearch(setup, LANES_PER_THREAD).run(take, finish); }, wait);
  }

  SearchResult merged;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ObjectSearch& r = results[i];
    if (r.end != ObjectSearchEnd::WindowEnd) {
      state.ended[i] = 1;
      merged.ends.push_back({i, r.end, r.endTime});
    }
  }
  merged.crossings = sortedUnion(
      results, &ObjectSearch::crossings, threads, [](const PassCrossing& c) { return c.time; },
      earlier);
  merged.windows = sortedUnion(
      results, &ObjectSearch::windows, threads, [](const IlluminationWindow& w) { return w.start; },
      startsEarlier);
  return merged;
}

}  // namespace korvel::passes
