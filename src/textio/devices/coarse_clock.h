// The clock of the devices' key polls: the kernel's coarse monotonic clock,
// on the steady clock's time line.
#pragma once

#include <time.h>

#include <chrono>

namespace korvel {

// Now, to a resolution of a few milliseconds: ample for a 4 ms key poll and
// a 30 ms frame, at a fraction of the steady clock's cost, which every
// search step would pay.
inline std::chrono::steady_clock::time_point coarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace korvel
