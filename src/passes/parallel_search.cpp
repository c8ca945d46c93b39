#include "passes/parallel_search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace korvel::passes {

namespace {

constexpr auto WAIT_INTERVAL = std::chrono::milliseconds(100);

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
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable allDone;
  unsigned running = 0;

  auto work = [&] {
    for (std::size_t i = next++; i < objects.size(); i = next++) {
      if (!ended[i]) {
        results[i] = searchObject(objects[i], i, setup, start, end);
        progress.crossingsFound += results[i].crossings.size();
      }
      ++progress.objectsDone;
    }
    const std::lock_guard lock(mutex);
    if (--running == 0) allDone.notify_all();
  };

  const unsigned workers =
      static_cast<unsigned>(std::clamp<std::size_t>(objects.size(), 1, std::max(threads, 1U)));
  running = workers;
  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (!allDone.wait_for(lock, WAIT_INTERVAL, [&] { return running == 0; })) {
      lock.unlock();
      wait();
      lock.lock();
    }
  }
  for (std::thread& t : pool) t.join();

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
