// One look-angle computation as the crossing search makes it: the live
// clock is read, the time base, propagation and site geometry run.
#include <benchmark/benchmark.h>

#include "orbit/look_angles.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "support/iss_record.h"

namespace {

using korvel::testing::issSet;

void computeLookAnglesLiveClock(benchmark::State& state) {
  const korvel::ElementSet set = issSet();
  korvel::Clock clock;
  float offset = 0;
  for (auto _ : state) {
    auto look = korvel::computeLookAngles(set, 33.54F, 98.76F, clock, -5, offset);
    benchmark::DoNotOptimize(look);
    offset += 1.0F / 1440;  // the search's minute step
    if (offset > 1) offset = 0;
  }
}
BENCHMARK(computeLookAnglesLiveClock);

// Two sites alternating, as a step that also looks from the observer.
void computeLookAnglesTwoSites(benchmark::State& state) {
  const korvel::ElementSet set = issSet();
  korvel::Clock clock;
  float offset = 0;
  for (auto _ : state) {
    auto fence = korvel::computeLookAngles(set, 33.54F, 98.76F, clock, -5, offset);
    auto observer = korvel::computeLookAngles(set, 39.0F, 77.0F, clock, -5, offset);
    benchmark::DoNotOptimize(fence);
    benchmark::DoNotOptimize(observer);
    offset += 1.0F / 1440;
    if (offset > 1) offset = 0;
  }
}
BENCHMARK(computeLookAnglesTwoSites);

void propagateOnly(benchmark::State& state) {
  const korvel::ElementSet set = issSet();
  double t = 265;
  for (auto _ : state) {
    auto p = korvel::propagateSatellite(set, t);
    benchmark::DoNotOptimize(p);
    t += 1.0 / 1440;
  }
}
BENCHMARK(propagateOnly);

void timeBaseLiveClock(benchmark::State& state) {
  korvel::Clock clock;
  for (auto _ : state) {
    double t = korvel::dayOfEpochYear(clock, 2008, -5, 0.5F);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(timeBaseLiveClock);

}  // namespace

BENCHMARK_MAIN();
