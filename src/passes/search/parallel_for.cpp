#include "passes/search/parallel_for.h"

#include <pthread.h>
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

// One call's items, shared by the caller and the workers that join it.
struct Job {
  std::size_t count = 0;
  const std::function<void(std::size_t)>* body = nullptr;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  unsigned seats = 0;   // workers that may still join
  unsigned active = 0;  // workers in it now
};

// Threads started once and kept: starting a dozen threads for each call
// costs the caller about a millisecond, and a run makes dozens of calls.
// The caller of a job only waits: `threads` workers do its items.
class Workers {
 public:
  // Offers the job to up to `seats` workers, started as needed.
  void offer(Job& job, unsigned seats) {
    const std::lock_guard lock(mutex_);
    for (; started_ < seats; ++started_) std::thread([this] { serve(); }).detach();
    job.seats = seats;
    jobs_.push_back(&job);
    // One call wakes them all, cheaper for the caller than one per seat;
    // those that find no seat sleep again.
    work_.notify_all();
  }

  // Waits until every item of the job is done and no worker is in it,
  // calling `wait` meanwhile.
  void finish(Job& job, const std::function<void()>& wait) {
    std::unique_lock lock(mutex_);
    const auto allDone = [&] { return job.done.load() == job.count; };
    while (!settled_.wait_for(lock, WAIT_INTERVAL, allDone)) {
      if (!wait) continue;
      lock.unlock();
      wait();
      lock.lock();
    }
    std::erase(jobs_, &job);
    // Every worker started is also waiting for work by now: a fork after
    // the call cannot catch a thread still starting (with the locks of
    // its start-up held, a child would hang starting its own).
    settled_.wait(lock, [&] { return job.active == 0 && ready_ == started_; });
  }

 private:
  // The job's items as long as there are any; an exception out of an item
  // ends the process, as it would on a thread of its own.
  void run(Job& job) noexcept {
    for (std::size_t i = job.next++; i < job.count; i = job.next++) {
      (*job.body)(i);
      if (++job.done == job.count) {
        const std::lock_guard lock(mutex_);
        settled_.notify_all();
      }
    }
  }

  void serve() {
    insideWorker = true;
    std::unique_lock lock(mutex_);
    ++ready_;
    settled_.notify_all();
    for (;;) {
      work_.wait(lock, [&] { return !jobs_.empty(); });
      Job& job = *jobs_.front();
      if (--job.seats == 0) jobs_.erase(jobs_.begin());
      ++job.active;
      lock.unlock();
      run(job);
      lock.lock();
      if (--job.active == 0) settled_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;     // workers wait here for jobs
  std::condition_variable settled_;  // callers wait here for their jobs to end
  std::vector<Job*> jobs_;           // in the order offered, each with a seat left
  unsigned started_ = 0;
  unsigned ready_ = 0;  // workers that have reached their loop

 public:
  static thread_local bool insideWorker;
};

thread_local bool Workers::insideWorker = false;

// The process's workers. A child process made by fork has none of its
// parent's threads: it starts its own.
Workers*& workersOfProcess() {
  static Workers* workers = [] {
    pthread_atfork(nullptr, nullptr, [] { workersOfProcess() = nullptr; });
    return nullptr;
  }();
  return workers;
}

Workers& workers() {
  static std::mutex made;
  const std::lock_guard lock(made);
  Workers*& w = workersOfProcess();
  // Never destroyed: its threads wait on it until the process ends.
  if (!w) w = new Workers;
  return *w;
}

}  // namespace

void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& body,
                 const std::function<void()>& wait) {
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>(count, std::max(threads, 1U)));
  if (count == 0) return;
  // A call from within another's items runs on its own thread: the workers
  // may all be taken by the outer call.
  if ((wanted <= 1 && !wait) || Workers::insideWorker) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }
  Job job;
  job.count = count;
  job.body = &body;
  Workers& pool = workers();
  pool.offer(job, wanted);
  pool.finish(job, wait);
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
