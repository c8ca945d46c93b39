// Work spread over the kept worker threads: every item done once, calls
// made within items, from several threads at once and from a forked child,
// the progress call of a long job, and tables freed on a thread apart.
#include "passes/search/parallel_for.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace korvel::passes {
namespace {

// Counts how often each item was done.
std::vector<int> timesDone(std::size_t count, unsigned threads) {
  std::vector<std::atomic<int>> done(count);
  parallelFor(count, threads, [&](std::size_t i) { ++done[i]; });
  return {done.begin(), done.end()};
}

TEST(ParallelFor, EveryItemOnceOnAtMostTheThreadsAsked) {
  for (const std::size_t count : {0UL, 1UL, 2UL, 15UL, 1000UL})
    for (const unsigned threads : {0U, 1U, 3U, 16U})
      EXPECT_EQ(timesDone(count, threads), std::vector<int>(count, 1))
          << count << " items on " << threads;

  // Items that wait for each other finish only on as many threads as there
  // are items: a call is never left with fewer workers than it asked for.
  std::atomic<unsigned> arrived{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  parallelFor(4, 4, [&](std::size_t) {
    ++arrived;
    while (arrived < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  });
  EXPECT_LT(std::chrono::steady_clock::now(), deadline);
  // And never on more.
  std::mutex mutex;
  std::set<std::thread::id> ids;
  parallelFor(200, 3, [&](std::size_t) {
    const std::lock_guard lock(mutex);
    ids.insert(std::this_thread::get_id());
  });
  EXPECT_LE(ids.size(), 3U);
  EXPECT_EQ(ids.count(std::this_thread::get_id()), 0U);
}

TEST(ParallelFor, CallsWithinItemsAndFromSeveralThreads) {
  // Within an item a call runs on that thread, so that it cannot wait for
  // workers the outer call holds.
  std::vector<std::atomic<int>> done(8 * 50);
  parallelFor(
      8, 8, [&](std::size_t i) { parallelFor(50, 8, [&](std::size_t k) { ++done[i * 50 + k]; }); });
  for (const auto& d : done) EXPECT_EQ(d, 1);

  // Callers on threads of their own share the workers.
  std::vector<std::vector<int>> results(6);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < results.size(); ++c)
    callers.emplace_back([&, c] { results[c] = timesDone(300 + c, 4); });
  for (std::thread& t : callers) t.join();
  for (std::size_t c = 0; c < results.size(); ++c)
    EXPECT_EQ(results[c], std::vector<int>(300 + c, 1));
}

TEST(ParallelFor, ProgressCallsWhileTheItemsRun) {
  int waits = 0;
  std::atomic<int> done{0};
  parallelFor(
      2, 2,
      [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        ++done;
      },
      [&] { ++waits; });
  EXPECT_EQ(done, 2);
  EXPECT_GE(waits, 2);
  // One item with a progress call still goes to a worker.
  bool onWorker = false;
  const std::thread::id caller = std::this_thread::get_id();
  parallelFor(
      1, 1, [&](std::size_t) { onWorker = std::this_thread::get_id() != caller; }, [] {});
  EXPECT_TRUE(onWorker);
}

// A table freed apart is gone from the caller at once and freed soon after.
TEST(ParallelFor, TablesFreedApart) {
  for (const unsigned threads : {1U, 8U}) {
    const auto held = std::make_shared<int>(0);
    std::vector<std::shared_ptr<int>> table(1000, held);
    releaseApart(std::move(table), threads);
    EXPECT_TRUE(table.empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(held.use_count(), 1) << threads;
  }
}

TEST(ParallelFor, AForkedChildStartsWorkersOfItsOwn) {
  EXPECT_EQ(timesDone(64, 4), std::vector<int>(64, 1));  // the parent's workers exist
  const pid_t child = ::fork();
  if (child == 0) ::_exit(timesDone(64, 4) == std::vector<int>(64, 1) ? 0 : 1);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace korvel::passes
