// Work spread over threads: a shared index hands out the items, so each
// item is done once, by whichever thread takes it.
#pragma once

#include <cstddef>
#include <functional>

namespace korvel::passes {

// Calls `body(i)` for every i below `count` on up to `threads` threads and
// returns when all are done. `wait` (may be empty) is called on the calling
// thread about ten times a second meanwhile.
void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& body,
                 const std::function<void()>& wait = {});

}  // namespace korvel::passes
