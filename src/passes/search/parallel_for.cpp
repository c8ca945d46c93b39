#include "passes/search/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

}  // namespace korvel::passes
