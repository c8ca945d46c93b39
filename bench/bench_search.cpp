// The crossing search's cost: engine computations per second, alone and in
// one whole File run of the ISS fixture from its start to the step limit.
#include <benchmark/benchmark.h>

#include <chrono>

#include "driver/program.h"
#include "elements/engine.h"
#include "fence/sites.h"
#include "support/headless_pc.h"
#include "support/iss_record.h"

namespace korvel {
namespace {

// A headless PC in a fresh working directory that holds the ISS element file.
struct IssWorkspace : testing::HeadlessPc {
  IssWorkspace() : HeadlessPc("korvel-bench") { writeFile("KORVEL.ORB", testing::ISS_RECORD); }
};

void BM_EngineCompute(benchmark::State& state) {
  IssWorkspace w;
  Pc& pc = w.pc;
  SatelliteEngine engine;
  const EngineSite fence{FENCE_TRANSMITTER.latitude, FENCE_TRANSMITTER.longitude, -5};
  std::string name;
  callEngine(pc, engine, EngineOperation::Compute, 1, 0, name, fence);
  Single t = 0;
  for (auto _ : state) {
    t = t + 2e-5f;
    benchmark::DoNotOptimize(callEngine(pc, engine, EngineOperation::Compute, 1, t, name, fence));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineCompute);

// One File run: default observer, satellite 1, until the step limit's
// notice; then the menu's "q".
void BM_FileRunToStepLimit(benchmark::State& state) {
  long computations = 0;
  double seconds = 0;
  for (auto _ : state) {
    IssWorkspace w;
    w.answer("", "", "", "", "", "f", "", "", "q");
    Program program;
    const auto start = std::chrono::steady_clock::now();
    runProgram(w.pc, program);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    computations += program.engine.computations;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["computations_per_run"] = static_cast<double>(computations) / runs;
  state.counters["run_seconds"] = seconds / runs;
  state.counters["computations_per_second"] = static_cast<double>(computations) / seconds;
}
BENCHMARK(BM_FileRunToStepLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
