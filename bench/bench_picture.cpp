// The memory and time of the Doppler picture of a long run: made-up
// windows (four short ones an hour and one of an object far out that lasts
// the whole run) fed in half-day parts as the search gives them, each part
// of the picture encoded as PNG once the run is past it. The picture's
// memory must stay that of a few parts whatever the run's length: the
// counters give the most parts open at once and their pixels in MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "passes/objects/transmitter.h"
#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_curves.h"
#include "passes/search/object_search.h"
#include "sgp4/two_line_elements.h"
#include "support/geostationary.h"

namespace korvel::passes {
namespace {

constexpr double DAY = 86400;

void BM_PictureOfALongRun(benchmark::State& state) {
  const double days = static_cast<double>(state.range(0));
  const auto iss = sgp4::parseTwoLineElements(
      "ISS (ZARYA)", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
      "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
  const std::vector<TrackedObject> objects = {
      *objectOfTwoLine(*iss, ModelKind::Sgp4).object,
      *objectOfElementSet(testing::geostationarySet(), "99999", "GEO").object};
  const SearchSetup setup = makeSearchSetup(gravesTransmitter(), {50.8, 4.4, 0}, 0);
  const double start = objects[0].epoch, end = start + days * DAY;
  std::size_t mostOpen = 0, parts = 0, bytes = 0;
  for (auto _ : state) {
    DopplerPicture picture(dopplerPlotFor(setup, {50.8, 4.4, 0}, "", start, end));
    WindowCurves curves;
    const PartSink sink = [&](std::size_t, const PaletteImage& image) {
      std::string png;
      const bool encoded = palettePngBytes(image, png);
      bytes = std::max(bytes, image.pixels.size());
      return encoded;
    };
    for (double from = start; from < end; from += DAY / 2) {
      const double to = std::min(end, from + DAY / 2);
      std::vector<IlluminationWindow> windows;
      if (from == start) {
        IlluminationWindow far;
        far.object = 1;
        far.start = start;
        far.peak = start + 1000;
        far.end = end;
        windows.push_back(far);
      }
      for (double t = from; t + 600 < to; t += 900) {
        IlluminationWindow w;
        w.object = 0;
        w.start = t;
        w.peak = t + 300;
        w.end = t + 600;
        windows.push_back(w);
      }
      curves.add(picture, windows, objects, setup, 1, to);
      mostOpen = std::max(mostOpen, picture.openParts());
      picture.finishUpTo(to, sink);
    }
    parts = picture.parts();
  }
  state.counters["parts"] = static_cast<double>(parts);
  state.counters["most_parts_open"] = static_cast<double>(mostOpen);
  state.counters["picture_MB"] = static_cast<double>(mostOpen * bytes) / 1e6;
}
BENCHMARK(BM_PictureOfALongRun)->Arg(1)->Arg(7)->Arg(30)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace korvel::passes

BENCHMARK_MAIN();
