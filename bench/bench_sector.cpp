// The cost of a sector transmitter's search against the fence's: the
// made-up catalogue of 20,000 sets (tools/make_catalogue.py, seed 1) over
// one day from Brussels, whole runs of `korvel passes` for the fence and
// for graves timed in one run for their ratio; and the graves search alone
// with the model's calls per window and where they went.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/objects/transmitter.h"
#include "passes/passes_run.h"
#include "passes/search/object_search.h"
#include "passes/search/parallel_for.h"

namespace korvel::passes {
namespace {

// The catalogue's epochs lie in the three days before 2024-01-04T00:00:00Z.
constexpr double CATALOGUE_START = 1704326400.0;

// Wall and processor seconds of one whole run, from reading the file to
// the last row.
struct RunTime {
  double wall = 0, processor = 0;
};

RunTime runFrom(const Transmitter& transmitter, std::FILE* sink) {
  PassesRequest request;
  request.observer = {50.8, 4.4, 0};
  request.transmitter = transmitter;
  request.elementFiles = {KORVEL_BENCH_CATALOGUE};
  request.start = CATALOGUE_START;
  request.days = 1;
  request.threads = std::max(1U, std::thread::hardware_concurrency());
  const auto begun = std::chrono::steady_clock::now();
  const std::clock_t clock = std::clock();
  runPasses(
      request, sink, [](const std::string&) {}, -1);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
          static_cast<double>(std::clock() - clock) / CLOCKS_PER_SEC};
}

// The Brussels day on the fence and with graves (its beam steps as built
// in), one after the other in each iteration; the ratios of their wall
// and processor times.
void BM_GravesOverFence(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  RunTime fence, graves;
  for (auto _ : state) {
    const RunTime f = runFrom(fenceTransmitter(), sink), g = runFrom(gravesTransmitter(), sink);
    fence.wall += f.wall;
    fence.processor += f.processor;
    graves.wall += g.wall;
    graves.processor += g.processor;
  }
  std::fclose(sink);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["fence_ms"] = 1e3 * fence.wall / runs;
  state.counters["graves_ms"] = 1e3 * graves.wall / runs;
  state.counters["graves_over_fence"] = graves.wall / fence.wall;
  state.counters["fence_cpu_ms"] = 1e3 * fence.processor / runs;
  state.counters["graves_cpu_ms"] = 1e3 * graves.processor / runs;
  state.counters["graves_over_fence_cpu"] = graves.processor / fence.processor;
}
BENCHMARK(BM_GravesOverFence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

std::vector<TrackedObject> catalogueObjects() {
  const Result<ElementFiles> read = readElementFiles({KORVEL_BENCH_CATALOGUE}, {}, 1);
  if (!read) return {};
  return selectObjects(read->records, {}, std::nullopt, CATALOGUE_START).objects;
}

// The graves day of the catalogue from Brussels searched on every core,
// with the model's calls per window and where they went: the steps, the
// edges refined, the peaks, the states printed (those the search has are
// not computed again), the beam steps' lit time.
void BM_CatalogueGravesCounted(benchmark::State& state) {
  const std::vector<TrackedObject> objects = catalogueObjects();
  const SearchSetup setup = makeSearchSetup(gravesTransmitter(), {50.8, 4.4, 0}, 0);
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  const double end = CATALOGUE_START + 86400;
  std::atomic<std::size_t> propagations{0}, windows{0};
  std::atomic<std::size_t> steps{0}, edges{0}, peaks{0}, printed{0}, lit{0};
  for (auto _ : state) {
    propagations = windows = steps = edges = peaks = printed = lit = 0;
    parallelFor(objects.size(), threads, [&](std::size_t i) {
      const ObjectSearch s = searchObject(objects[i], i, setup, CATALOGUE_START, end);
      propagations += s.propagations;
      windows += s.windows.size();
      steps += s.sectorCalls.steps;
      edges += s.sectorCalls.edges;
      peaks += s.sectorCalls.peaks;
      printed += s.sectorCalls.printed;
      lit += s.sectorCalls.lit;
    });
  }
  const double n = static_cast<double>(windows);
  state.counters["windows"] = n;
  state.counters["propagations_per_window"] = static_cast<double>(propagations) / n;
  state.counters["steps_per_window"] = static_cast<double>(steps) / n;
  state.counters["edges_per_window"] = static_cast<double>(edges) / n;
  state.counters["peak_per_window"] = static_cast<double>(peaks) / n;
  state.counters["printed_per_window"] = static_cast<double>(printed) / n;
  state.counters["lit_per_window"] = static_cast<double>(lit) / n;
}
BENCHMARK(BM_CatalogueGravesCounted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace korvel::passes
BENCHMARK_MAIN();
