// The peak memory of whole `korvel passes` runs over a catalogue of 60,000
// sets spread like the real one (tools/make_catalogue.py, seed 1): the fence
// and graves, each with and without --track. Each run is a child process of
// its own, so that its peak resident size is its own (counter peak_mb).
// The window is KORVEL_BENCH_DAYS days (default 30; a smaller one fits a
// quick look), KORVEL_BENCH_TRACK_DAYS for the runs with --track (default
// the same; a graves track writes some 270 million rows a day), on
// KORVEL_BENCH_THREADS threads (default every core).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "passes/objects/transmitter.h"
#include "passes/passes_run.h"

namespace korvel::passes {
namespace {

// The catalogue's epochs lie in the three days before 2024-01-04T00:00:00Z.
constexpr double CATALOGUE_START = 1704326400.0;

double fromEnvironment(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atof(text) : fallback;
}

// The child's peak resident size in MB, or a negative number when the run
// failed.
double childPeakMegabytes(const PassesRequest& request) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    const bool done = runPasses(request, sink, [](const std::string&) {}, -1).ok();
    std::fclose(sink);
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_PeakMemory(benchmark::State& state, const char* transmitter, bool track) {
  PassesRequest request;
  request.observer = {50.8, 4.4, 0};
  request.transmitter = *findTransmitter(transmitter, {});
  request.elementFiles = {KORVEL_BENCH_CATALOGUE_60000};
  request.start = CATALOGUE_START;
  const double days = fromEnvironment("KORVEL_BENCH_DAYS", 30);
  request.days = track ? fromEnvironment("KORVEL_BENCH_TRACK_DAYS", days) : days;
  request.threads = static_cast<unsigned>(
      fromEnvironment("KORVEL_BENCH_THREADS", std::max(1U, std::thread::hardware_concurrency())));
  if (track) request.trackStep = 1;
  double peak = 0;
  for (auto _ : state) {
    peak = childPeakMegabytes(request);
    if (peak < 0) state.SkipWithError("the run failed");
  }
  state.counters["peak_mb"] = peak;
  state.counters["days"] = request.days;
  state.counters["threads"] = static_cast<double>(request.threads);
}
BENCHMARK_CAPTURE(BM_PeakMemory, fence, "fence", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, fence_track, "fence", true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, graves, "graves", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, graves_track, "graves", true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace korvel::passes

BENCHMARK_MAIN();
