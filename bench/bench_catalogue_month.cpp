// A month of the fence over a large catalogue: 60,000 sets spread like the
// real one (tools/make_catalogue.py, seed 1) searched over 30 days, a whole
// run from reading the file to the last row, on every core. The CPU column
// is the main thread's own time: the part of the run no other thread helps
// with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "passes/passes_run.h"
#include "passes_bench.h"

namespace korvel::passes {
namespace {

// The catalogue's epochs lie in the three days before 2024-01-04T00:00:00Z.
constexpr double CATALOGUE_START = 1704326400.0;

void BM_CatalogueMonth(benchmark::State& state) {
  PassesRequest request;
  request.observer = {39, -76.5, 0};
  request.elementFiles = {KORVEL_BENCH_CATALOGUE_60000};
  request.start = CATALOGUE_START;
  request.days = 30;
  request.threads = std::max(1U, std::thread::hardware_concurrency());
  runPassesEachIteration(state, request);
  state.counters["threads"] = static_cast<double>(request.threads);
  state.counters["days"] = request.days;
}
BENCHMARK(BM_CatalogueMonth)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace korvel::passes

BENCHMARK_MAIN();
