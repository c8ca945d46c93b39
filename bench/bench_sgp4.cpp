// Cost of the SGP4/SDP4 propagator: one propagation of a near-earth set,
// of deep-space sets (lunar-solar only, and with each resonance, whose
// integration from the epoch grows with the distance from it, unless the
// caller keeps a cache), and one initialisation. Then the near-earth sets of
// the made-up catalogue stepped a minute at a time, scalar and in the SIMD
// lanes on every instruction set this machine runs: ns per object and step.
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "sgp4/lanes/propagator_lanes.h"
#include "sgp4/sgp4.h"

namespace {

using namespace korvel::sgp4;

struct Lines {
  const char* line1;
  const char* line2;
};

const Lines ISS = {"1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993",
                   "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106"};
// Deep space without resonance (period about 20 hours).
const Lines HIGH_ECCENTRIC = {
    "1 04632U 70093B   04031.91070959 -.00000084  00000-0  10000-3 0  9955",
    "2 04632  11.4628 273.1101 1450506 207.6000 143.9350  1.20231981 44145"};
// 12-hour resonance.
const Lines MOLNIYA = {"1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
                       "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656"};
// 24-hour resonance.
const Lines GEOSTATIONARY = {
    "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
    "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891"};

TwoLineElements setOf(const Lines& lines) {
  return *parseTwoLineElements("", lines.line1, lines.line2);
}

// Propagations a minute apart through two days that start `state.range(0)`
// days after the epoch.
void propagateSet(benchmark::State& state, const Lines& lines) {
  const Model model = initialise(setOf(lines)).model;
  const double first = double(state.range(0)) * 1440.0;
  double minutes = first;
  for (auto _ : state) {
    benchmark::DoNotOptimize(propagate(model, minutes));
    minutes += 1.0;
    if (minutes > first + 2880.0) minutes = first;
  }
  state.SetItemsProcessed(state.iterations());
}

// The same with the caller's resonance cache: only the steps since the
// previous propagation are integrated.
void propagateSetCached(benchmark::State& state, const Lines& lines) {
  const Model model = initialise(setOf(lines)).model;
  ResonanceCache cache;
  const double first = double(state.range(0)) * 1440.0;
  double minutes = first;
  for (auto _ : state) {
    benchmark::DoNotOptimize(propagate(model, minutes, cache));
    minutes += 1.0;
    if (minutes > first + 2880.0) minutes = first;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PropagateNearEarth(benchmark::State& state) { propagateSet(state, ISS); }
BENCHMARK(BM_PropagateNearEarth)->Arg(0);

void BM_PropagateDeepSpace(benchmark::State& state) { propagateSet(state, HIGH_ECCENTRIC); }
BENCHMARK(BM_PropagateDeepSpace)->Arg(0);

void BM_PropagateHalfDayResonance(benchmark::State& state) { propagateSet(state, MOLNIYA); }
BENCHMARK(BM_PropagateHalfDayResonance)->Arg(0)->Arg(30);

void BM_PropagateSynchronousResonance(benchmark::State& state) {
  propagateSet(state, GEOSTATIONARY);
}
BENCHMARK(BM_PropagateSynchronousResonance)->Arg(0)->Arg(30);

void BM_PropagateHalfDayResonanceCached(benchmark::State& state) {
  propagateSetCached(state, MOLNIYA);
}
BENCHMARK(BM_PropagateHalfDayResonanceCached)->Arg(30);

void BM_PropagateSynchronousResonanceCached(benchmark::State& state) {
  propagateSetCached(state, GEOSTATIONARY);
}
BENCHMARK(BM_PropagateSynchronousResonanceCached)->Arg(30);

void initialiseSet(benchmark::State& state, const Lines& lines) {
  const TwoLineElements set = setOf(lines);
  for (auto _ : state) benchmark::DoNotOptimize(initialise(set));
}

void BM_InitialiseNearEarth(benchmark::State& state) { initialiseSet(state, ISS); }
BENCHMARK(BM_InitialiseNearEarth);

void BM_InitialiseDeepSpace(benchmark::State& state) { initialiseSet(state, MOLNIYA); }
BENCHMARK(BM_InitialiseDeepSpace);

// The catalogue's near-earth models, each with its minutes from its epoch to
// the start of the window (the latest epoch).
struct Catalogue {
  std::vector<Model> models;
  std::vector<double> start;
};

const Catalogue& nearEarthCatalogue() {
  static const Catalogue catalogue = [] {
    Catalogue c;
    std::ifstream file(KORVEL_BENCH_CATALOGUE);
    std::string name, line1, line2;
    while (std::getline(file, name) && std::getline(file, line1) && std::getline(file, line2)) {
      const auto set = parseTwoLineElements(name, line1, line2);
      if (!set) continue;
      const Initialised init = initialise(*set);
      if (init.status == Status::Ok && PropagatorLanes::accepts(init.model))
        c.models.push_back(init.model);
    }
    double latest = 0;
    for (const Model& m : c.models) latest = std::max(latest, m.epochDays);
    for (const Model& m : c.models) c.start.push_back((latest - m.epochDays) * 1440.0);
    return c;
  }();
  return catalogue;
}

// Every near-earth set one step further per iteration, through two days.
void BM_CatalogueNearEarthScalar(benchmark::State& state) {
  const Catalogue& c = nearEarthCatalogue();
  double step = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.models.size(); ++i)
      benchmark::DoNotOptimize(propagate(c.models[i], c.start[i] + step));
    step = step < 2880.0 ? step + 1.0 : 0.0;
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(c.models.size()));
  state.counters["ns_per_object_step"] = benchmark::Counter(
      double(state.iterations()) * double(c.models.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CatalogueNearEarthScalar)->Unit(benchmark::kMillisecond);

// The same in lanes on `target`: the catalogue in propagators of
// `state.range(0)` lanes each, one call per propagator and step.
void catalogueInLanes(benchmark::State& state, std::int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  const Catalogue& c = nearEarthCatalogue();
  const std::size_t width = std::size_t(state.range(0));
  std::vector<PropagatorLanes> blocks;
  for (std::size_t first = 0; first < c.models.size(); first += width) {
    blocks.emplace_back(std::min(width, c.models.size() - first));
    for (std::size_t lane = 0; lane < blocks.back().size(); ++lane)
      blocks.back().load(lane, c.models[first + lane]);
  }
  std::vector<double> minutes(width);
  std::vector<PropagationResult> results(width);
  double step = 0;
  for (auto _ : state) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const double* start = c.start.data() + b * width;
      for (std::size_t lane = 0; lane < blocks[b].size(); ++lane)
        minutes[lane] = start[lane] + step;
      blocks[b].propagate(minutes.data(), results.data());
      benchmark::DoNotOptimize(results.data());
    }
    step = step < 2880.0 ? step + 1.0 : 0.0;
  }
  state.SetLabel(PropagatorLanes::target());
  hwy::SetSupportedTargetsForTest(0);
  state.SetItemsProcessed(state.iterations() * std::int64_t(c.models.size()));
  state.counters["ns_per_object_step"] = benchmark::Counter(
      double(state.iterations()) * double(c.models.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets())
    benchmark::RegisterBenchmark(
        (std::string("BM_CatalogueNearEarthLanes/") + hwy::TargetName(target)).c_str(),
        catalogueInLanes, target)
        ->Arg(8)
        ->Arg(64)
        ->Arg(1024)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
