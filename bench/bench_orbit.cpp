// One look-angle computation as the crossing search makes it: the live
// clock is read, the time base, propagation and site geometry run.
#include <benchmark/benchmark.h>

#include <cmath>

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

// The library calls one engine step still makes once the terms it shares
// with the steps before are remembered, on arguments that move as a step's
// do: the floor under the cost of a computation.
void libmCallsOfOneStep(benchmark::State& state) {
  double t = 0;
  for (auto _ : state) {
    t += 2e-5;
    const double a = std::pow(4.8e11 / (15.7 + t * 1e-9), 0.3333333333333333);  // the axis
    const double node = (247.46 - 5.0 * t) * 0.0174532925199433;
    const double perigee = (130.53 + 3.7 * t) * 0.0174532925199433;
    const double r = 15.72 * t + 0.9;
    const double md = (r - std::floor(r)) * 6.283185307;
    const double g = 1.0027379093 * t + 0.3;
    double sums = std::sin(node) + std::cos(node) + std::sin(perigee) + std::cos(perigee) +
                  std::sin(md) + std::sin(2 * md) + std::sin(md + 0.001) + std::cos(md + 0.001) +
                  std::cos((g - std::floor(g)) * 6.283185307) +
                  std::sin((g - std::floor(g)) * 6.283185307);
    sums += std::sqrt(a + sums * sums) + std::sqrt(1 - 0.25 * std::sin(md) * std::sin(md));
    sums += std::atan(sums / 3) + std::atan(a / (sums + 7));
    benchmark::DoNotOptimize(sums);
  }
}
BENCHMARK(libmCallsOfOneStep);

}  // namespace

BENCHMARK_MAIN();
