// The cost of `korvel passes`: one low orbit searched over two days, and a
// catalogue of 20,000 sets spread like the real one (tools/make_catalogue.py,
// seed 1) over one day, whole runs from reading the file to the last row,
// on every core and on one; the same day with graves beside the fence; and
// graves with its beam steps, the Moon and a catalogue of sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "passes/objects/transmitter.h"
#include "passes/passes_run.h"
#include "passes/search/object_search.h"
#include "sgp4/two_line_elements.h"

namespace korvel::passes {
namespace {

constexpr const char* ISS_LINE_1 =
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
constexpr const char* ISS_LINE_2 =
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
// The catalogue's epochs lie in the three days before 2024-01-04T00:00:00Z.
constexpr double CATALOGUE_START = 1704326400.0;

void BM_LeoTwoDays(benchmark::State& state) {
  const auto set = sgp4::parseTwoLineElements("ISS (ZARYA)", ISS_LINE_1, ISS_LINE_2);
  const MadeObject made = objectOfTwoLine(*set, ModelKind::Sgp4);
  const SearchSetup setup = makeSearchSetup(fenceTransmitter(), {39, -76.5, 0}, 0);
  std::size_t crossings = 0;
  for (auto _ : state) {
    const ObjectSearch s =
        searchObject(*made.object, 0, setup, made.object->epoch, made.object->epoch + 2 * 86400);
    crossings = s.crossings.size();
    benchmark::DoNotOptimize(s.crossings.data());
  }
  state.counters["visible_crossings"] = static_cast<double>(crossings);
}
BENCHMARK(BM_LeoTwoDays)->Unit(benchmark::kMillisecond);

// A whole run over the catalogue; its rows and notes go to /dev/null.
void BM_CatalogueOneDay(benchmark::State& state) {
  PassesRequest request;
  request.observer = {39, -76.5, 0};
  request.elementFiles = {KORVEL_BENCH_CATALOGUE};
  request.start = CATALOGUE_START;
  request.days = 1;
  request.threads = static_cast<unsigned>(state.range(0));
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!runPasses(
            request, sink, [](const std::string&) {}, -1))
      state.SkipWithError("the run failed");
  }
  std::fclose(sink);
  state.counters["threads"] = static_cast<double>(request.threads);
}
BENCHMARK(BM_CatalogueOneDay)
    ->Arg(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_CatalogueOneDay)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same catalogue and day with graves, seen from Brussels, beside the
// fence from there: the windows of a sector against the crossings of a plane.
void BM_CatalogueOneDayFrom(benchmark::State& state) {
  PassesRequest request;
  request.observer = {50.8, 4.4, 0};
  request.transmitter = state.range(0) == 0 ? fenceTransmitter() : gravesTransmitter();
  request.elementFiles = {KORVEL_BENCH_CATALOGUE};
  request.start = CATALOGUE_START;
  request.days = 1;
  request.threads = std::max(1U, std::thread::hardware_concurrency());
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!runPasses(
            request, sink, [](const std::string&) {}, -1))
      state.SkipWithError("the run failed");
  }
  std::fclose(sink);
  state.SetLabel(request.transmitter.name);
}
BENCHMARK(BM_CatalogueOneDayFrom)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A satellite catalogue of sizes for the made-up catalogue: four sets in
// five with a radar cross-section, spread over four decades.
std::string satcatFor(const char* catalogue) {
  const std::string path = std::string(catalogue) + ".satcat.csv";
  std::FILE* in = std::fopen(catalogue, "r");
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!in || !out) return {};
  std::fputs("OBJECT_NAME,NORAD_CAT_ID,OBJECT_TYPE,RCS\n", out);
  char text[256];
  unsigned n = 0;
  while (std::fgets(text, sizeof text, in)) {
    if (text[0] != '1' || text[1] != ' ') continue;
    const std::string number(text + 2, 5);
    ++n;
    if (n % 5 == 0) {
      std::fprintf(out, "OBJECT %u,%s,DEB,\n", n, number.c_str());
    } else {
      std::fprintf(out, "OBJECT %u,%s,DEB,%.4f\n", n, number.c_str(),
                   std::pow(10.0, (n % 41) / 10.0 - 2));
    }
  }
  std::fclose(in);
  std::fclose(out);
  return path;
}

// The graves day from Brussels as a listener hears it: without beam steps,
// the Moon and sizes (0), and with the steps of graves, the Moon and a
// catalogue of sizes ranked by the radar equation (1).
void BM_CatalogueOneDayHeard(benchmark::State& state) {
  static const std::string satcat = satcatFor(KORVEL_BENCH_CATALOGUE);
  PassesRequest request;
  request.observer = {50.8, 4.4, 0};
  request.transmitter = gravesTransmitter();
  request.elementFiles = {KORVEL_BENCH_CATALOGUE};
  request.start = CATALOGUE_START;
  request.days = 1;
  request.threads = std::max(1U, std::thread::hardware_concurrency());
  if (state.range(0) == 0) {
    request.transmitter.steps.reset();
  } else {
    request.moon = true;
    request.satcatFile = satcat;
    request.receiver.dialHz = 143049000;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!runPasses(
            request, sink, [](const std::string&) {}, -1))
      state.SkipWithError("the run failed");
  }
  std::fclose(sink);
  state.SetLabel(state.range(0) == 0 ? "plain" : "steps, Moon, satcat");
}
BENCHMARK(BM_CatalogueOneDayHeard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace korvel::passes
BENCHMARK_MAIN();
