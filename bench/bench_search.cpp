// The crossing search's cost: engine computations per second, alone and in
// one whole File run of the ISS fixture from its start to the step limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "driver/program.h"
#include "elements/engine.h"
#include "fence/sites.h"
#include "textio/headless.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

const char* const ISS_RECORD =
    "Satellite:       ISS  \r\n"
    "Catalog number:  25544\r\n"
    "Epoch time:      08264.51782528\r\n"
    "Element set:     292\r\n"
    "Inclination:     51.6416 \r\n"
    "RA of node:      247.4627 \r\n"
    "Eccentricity:    .0006703 \r\n"
    "Arg of Perigee:  130.536 \r\n"
    "Mean Anomaly:    325.0288 \r\n"
    "Mean Motion:     15.72125391 \r\n"
    "Decay Rate:     -.00002182 \r\n"
    "Epoch Rev:       56353 \r\n"
    "Checksum:        0\r\n"
    "\r\n";

// A fresh working directory holding the ISS element file, left on exit.
struct WorkingDirectory {
  WorkingDirectory() {
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    path = mkdtemp(pattern);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
    std::ofstream("KORVEL.ORB", std::ios::binary) << ISS_RECORD;
  }
  ~WorkingDirectory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, previous;
};

const LocalTime CLOCK{2008, 9, 20, 12, 0, 0, 0};

void BM_EngineCompute(benchmark::State& state) {
  WorkingDirectory dir;
  ScriptedDevice device;
  Pc pc;
  pc.device = &device;
  pc.clock.fixed = CLOCK;
  SatelliteEngine engine;
  engine.utcOffset = -5;
  std::string name;
  callEngine(pc, engine, EngineOperation::Compute, 1, 0, name);
  engine.SiteLatitude = FENCE_TRANSMITTER.latitude;
  engine.SiteLongitude = FENCE_TRANSMITTER.longitude;
  Single t = 0;
  for (auto _ : state) {
    t = t + 2e-5f;
    benchmark::DoNotOptimize(callEngine(pc, engine, EngineOperation::Compute, 1, t, name));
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
    WorkingDirectory dir;
    ScriptedDevice device;
    for (const char* a : {"", "", "", "", "", "f", "", "", "q"})
      device.answers.push_back(std::string(a) + "\r");
    Pc pc;
    pc.device = &device;
    pc.clock.fixed = CLOCK;
    Program program;
    const auto start = std::chrono::steady_clock::now();
    runProgram(pc, program);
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
