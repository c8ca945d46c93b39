// The cost of a crossing's row as text alone, without the search: the
// object's row made from a crossing and written in each format, as the
// run's threads write them, the time in a zone read once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/output/output_formats.h"
#include "passes/search/object_search.h"

namespace korvel::passes {
namespace {

constexpr double START = 1704326400.0;  // 2024-01-04T00:00:00Z
constexpr std::size_t ROWS = 4096;

// Crossings spread over a day with values of every size and sign.
std::vector<PassCrossing> crossings() {
  std::vector<PassCrossing> out;
  for (std::size_t i = 0; i < ROWS; ++i) {
    const double x = static_cast<double>(i);
    PassCrossing c;
    c.time = START + x * 21.0913;
    c.object = i % 16;
    c.beam = i % 5 == 0 ? 91.25 : static_cast<double>(i % 120);
    c.fromTransmitter = {std::fmod(x * 7.31, 360.0), -8 + std::fmod(x * 0.77, 90.0),
                         500 + std::fmod(x * 13.7, 3000.0), 0};
    c.fromObserver = {std::fmod(x * 11.13, 360.0), std::fmod(x * 0.53, 90.0),
                      800 + std::fmod(x * 17.9, 4000.0), 0};
    c.signalDb = static_cast<float>(-std::fmod(x * 0.37, 60.0));
    c.dopplerHz = static_cast<long>(i * 37 % 12000) - 6000;
    out.push_back(c);
  }
  return out;
}

std::vector<TrackedObject> objects() {
  std::vector<TrackedObject> out(16);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].catalog = std::to_string(40000 + i * 311);
    out[i].name = i % 4 == 0 ? "STARLINK-" + std::to_string(1000 + i) : "COSMOS 2251 DEB";
  }
  return out;
}

void BM_CrossingRows(benchmark::State& state) {
  const auto format = static_cast<OutputFormat>(state.range(0));
  const std::vector<PassCrossing> list = crossings();
  const std::vector<TrackedObject> objs = objects();
  OutputStream s = outputStreamFor(format, objs, {{39, -76.5, 0}, START, START + 86400, 0});
  std::string block;
  for (auto _ : state) {
    block.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      appendRowText(block, s, outputRowOf(list[i], objs[list[i].object], 216.98e6), i);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * ROWS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_row"] = static_cast<double>(block.size()) / ROWS;
}
BENCHMARK(BM_CrossingRows)
    ->ArgName("format")
    ->Arg(static_cast<int>(OutputFormat::Table))
    ->Arg(static_cast<int>(OutputFormat::Csv))
    ->Arg(static_cast<int>(OutputFormat::Json))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel::passes

BENCHMARK_MAIN();
