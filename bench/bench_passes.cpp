// The cost of `korvel passes`: one low orbit searched over two days, and a
// catalogue of 20,000 sets spread like the real one (tools/make_catalogue.py,
// seed 1) over one day, whole runs from reading the file to the last row,
// on every core and on one; the same day with graves beside the fence; and
// graves with its beam steps, the Moon and a catalogue of sizes. The
// catalogue day is also searched beside a plain baseline search, with the
// propagations counted per crossing of the plane (the graves day's counts
// and its ratio to the fence are in bench_sector).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/objects/transmitter.h"
#include "passes/passes_run.h"
#include "passes/search/lane_search.h"
#include "passes/search/object_search.h"
#include "passes/search/parallel_for.h"
#include "passes/search/parallel_search.h"
#include "passes_bench.h"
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
  runPassesEachIteration(state, request);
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
  runPassesEachIteration(state, request);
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
  runPassesEachIteration(state, request);
  state.SetLabel(state.range(0) == 0 ? "plain" : "steps, Moon, satcat");
}
BENCHMARK(BM_CatalogueOneDayHeard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

std::vector<TrackedObject> catalogueObjects() {
  const Result<ElementFiles> read = readElementFiles({KORVEL_BENCH_CATALOGUE}, {}, 1);
  if (!read) return {};
  return selectObjects(read->records, {}, std::nullopt, CATALOGUE_START).objects;
}

// The search as simply as it can be done: the same model, a fixed step of
// 120 s, each change of side halved down to a millisecond; the crossings
// and the rows they give are counted.
constexpr double BASELINE_STEP = 120;
constexpr double BASELINE_TOLERANCE = 1e-3;

struct BaselineCount {
  std::size_t crossings = 0, rows = 0;
};

BaselineCount baselineSearch(const TrackedObject& object, const SearchSetup& setup, double start,
                             double end) {
  const SiteFrame& site = setup.transmitterFrame;
  const Vector3 normal = horizontalDirection(site, setup.transmitter.plane.azimuth - 90);
  PropagationScratch scratch;
  const auto distanceAt = [&](double t, ObjectState& s) {
    s = objectStateAt(object, t, *setup.earth, scratch, Velocity::Model);
    return s.status == StateStatus::Ok ? dot(normal, s.state.position - site.position) : NAN;
  };
  BaselineCount count;
  ObjectState state;
  double t0 = start;
  double d0 = distanceAt(t0, state);
  while (t0 < end && !std::isnan(d0)) {
    const double t1 = std::min(t0 + BASELINE_STEP, end);
    const double d1 = distanceAt(t1, state);
    if (std::isnan(d1)) break;
    if ((d0 >= 0) != (d1 >= 0)) {
      ++count.crossings;
      double lo = t0, hi = t1;
      ObjectState mid;
      while (hi - lo > BASELINE_TOLERANCE) {
        const double m = 0.5 * (lo + hi);
        const double dm = distanceAt(m, mid);
        if (std::isnan(dm)) break;
        ((dm >= 0) == (d0 >= 0) ? lo : hi) = m;
      }
      distanceAt(0.5 * (lo + hi), mid);
      if (mid.status == StateStatus::Ok &&
          lookFrom(site, mid.state).elevation > setup.transmitter.plane.minimumElevation &&
          lookFrom(setup.observerFrame, mid.state).elevation > setup.minimumElevation)
        ++count.rows;
    }
    t0 = t1;
    d0 = d1;
  }
  return count;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fence day of the catalogue searched by `korvel passes`' search and by
// the baseline on every core, timed in one run for their ratio, with the
// model's calls per crossing of the plane of any elevation (as the baseline
// finds them: the search itself does not follow objects that cannot be
// seen), one call per lane and moment on the batch path. The search (its
// merge of the rows included) takes the path KORVEL_PROPAGATOR names.
void BM_CatalogueAgainstBaseline(benchmark::State& state) {
  const std::vector<TrackedObject> objects = catalogueObjects();
  SearchSetup setup = makeSearchSetup(fenceTransmitter(), {39, -76.5, 0}, 0);
  setup.propagator = propagatorFromEnvironment().path;
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  const double end = CATALOGUE_START + 86400;
  double searchSeconds = 0, baselineSeconds = 0;
  std::atomic<std::size_t> propagations{0}, planeCrossings{0}, rows{0};
  std::atomic<std::size_t> baselineCrossings{0}, baselineRows{0};
  for (auto _ : state) {
    propagations = planeCrossings = rows = baselineCrossings = baselineRows = 0;
    auto begun = std::chrono::steady_clock::now();
    SearchState searchState = searchStateFor(objects.size(), CATALOGUE_START);
    SearchProgress progress;
    const SearchResult found = searchObjects(objects, searchState, setup, CATALOGUE_START, end, end,
                                             threads, progress, {});
    searchSeconds += secondsSince(begun);
    propagations = progress.propagations.load();
    planeCrossings = progress.planeCrossings.load();
    rows = found.crossings.size();
    begun = std::chrono::steady_clock::now();
    parallelFor(objects.size(), threads, [&](std::size_t i) {
      const BaselineCount c = baselineSearch(objects[i], setup, CATALOGUE_START, end);
      baselineCrossings += c.crossings;
      baselineRows += c.rows;
    });
    baselineSeconds += secondsSince(begun);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["search_ms"] = 1e3 * searchSeconds / runs;
  state.counters["baseline_ms"] = 1e3 * baselineSeconds / runs;
  state.counters["baseline_over_search"] = baselineSeconds / searchSeconds;
  state.counters["plane_crossings"] = static_cast<double>(baselineCrossings);
  state.counters["crossings_searched"] = static_cast<double>(planeCrossings);
  state.counters["propagations_per_crossing"] =
      static_cast<double>(propagations) / static_cast<double>(baselineCrossings);
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["baseline_rows"] = static_cast<double>(baselineRows);
}
BENCHMARK(BM_CatalogueAgainstBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace korvel::passes
BENCHMARK_MAIN();
