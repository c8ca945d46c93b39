// Work spread over threads: a shared index hands out the items, so each
// item is done once, by whichever thread takes it. The worker threads are
// started once and kept for the calls after.
#pragma once

#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace korvel::passes {

// Calls `body(i)` for every i below `count` on up to `threads` threads and
// returns when all are done. `wait` (may be empty) is called on the calling
// thread about ten times a second meanwhile.
void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& body,
                 const std::function<void()>& wait = {});

// Makes the pages of the storage [data, data + bytes) present, on up to
// `threads` threads, before a table is built there: a large fresh table is
// otherwise faulted in page by page by the one thread that first writes it.
// Only a hint: does nothing where the system has no such call.
void prepareStorage(void* data, std::size_t bytes, unsigned threads);

// Frees a large table on a thread of its own when the work has `threads`
// above one: giving its pages back to the system takes the caller
// milliseconds it need not wait for.
template <typename T>
void releaseApart(std::vector<T>&& table, unsigned threads) {
  if (threads > 1 && !table.empty()) {
    try {
      std::thread([freed = std::move(table)] {}).detach();
    } catch (const std::system_error&) {
      // No thread to be had: freed here.
    }
  }
  std::vector<T>().swap(table);
}

}  // namespace korvel::passes
