#include "passes/search/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace korvel::passes {

namespace {

constexpr auto WAIT_INTERVAL = std::chrono::milliseconds(100);

}  // namespace

void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& body,
                 const std::function<void()>& wait) {
  const auto workers = static_cast<unsigned>(std::min<std::size_t>(count, std::max(threads, 1U)));
  if (workers <= 1 && !wait) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable allDone;
  unsigned running = workers;
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) body(i);
    const std::lock_guard lock(mutex);
    if (--running == 0) allDone.notify_all();
  };
  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (!allDone.wait_for(lock, WAIT_INTERVAL, [&] { return running == 0; })) {
      if (!wait) continue;
      lock.unlock();
      wait();
      lock.lock();
    }
  }
  for (std::thread& t : pool) t.join();
}

void prepareStorage(void* data, std::size_t bytes, unsigned threads) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Slices of a size a huge page could take.
  constexpr std::size_t SLICE = std::size_t{2} << 20;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + bytes) / page * page;
  if (last <= first + SLICE) return;
  auto* start = reinterpret_cast<char*>(first);
  const std::size_t slices = (last - first + SLICE - 1) / SLICE;
  parallelFor(slices, threads, [&](std::size_t i) {
    const std::size_t from = i * SLICE;
    madvise(start + from, std::min(SLICE, last - first - from), MADV_POPULATE_WRITE);
  });
#else
  (void)data;
  (void)bytes;
  (void)threads;
#endif
}

}  // namespace korvel::passes
