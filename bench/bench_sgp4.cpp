// Cost of the SGP4/SDP4 propagator: one propagation of a near-earth set,
// of deep-space sets (lunar-solar only, and with each resonance, whose
// integration from the epoch grows with the distance from it, unless the
// caller keeps a cache), and one initialisation.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
