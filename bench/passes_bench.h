// What the benchmarks of whole `korvel passes` runs share: a run per
// iteration, its rows thrown away.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "passes/passes_run.h"

namespace korvel::passes {

inline void runPassesEachIteration(benchmark::State& state, const PassesRequest& request) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!runPasses(
            request, sink, [](const std::string&) {}, -1))
      state.SkipWithError("the run failed");
  }
  std::fclose(sink);
}

}  // namespace korvel::passes
