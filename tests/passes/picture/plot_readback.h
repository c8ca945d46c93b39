// What the picture tests share: a day of graves windows of the space
// station, a picture's parts written and read back with libpng, and curves
// made up for a test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "passes/objects/transmitter.h"
#include "passes/picture/doppler_plot.h"
#include "passes/search/object_search.h"
#include "sgp4/two_line_elements.h"
#include "support/element_files.h"
#include "support/png_decode.h"

namespace korvel::passes {

using testing::ScratchDirectory;

struct GravesRun {
  TrackedObject object;
  SearchSetup setup;
  std::vector<IlluminationWindow> windows;
};

// The graves windows of the space station over a day from Brussels.
inline GravesRun gravesRun() {
  GravesRun run;
  const auto elements = sgp4::parseTwoLineElements(
      "ISS (ZARYA)", "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993",
      "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106");
  run.object = *objectOfTwoLine(*elements, ModelKind::Sgp4).object;
  // Lit throughout: the faint dark parts of beam steps have tests of their own.
  Transmitter graves = gravesTransmitter();
  graves.steps.reset();
  run.setup = makeSearchSetup(graves, {50.8, 4.4, 0}, 0);
  run.windows =
      searchObject(run.object, 0, run.setup, run.object.epoch, run.object.epoch + 86400).windows;
  return run;
}

// A picture's parts through a file each, read back.
struct Decoded {
  std::map<std::size_t, korvel::testing::DecodedPng> parts;
  std::vector<std::size_t> order;  // the parts in the order handed on
  std::uint8_t at(std::size_t part, long x, long y) const {
    const auto& png = parts.at(part);
    return png.indices[static_cast<std::size_t>(y) * png.width + static_cast<std::size_t>(x)];
  }
};

inline PartSink toFiles(const ScratchDirectory& dir, Decoded& decoded) {
  return [&dir, &decoded](std::size_t part, const PaletteImage& image) {
    const std::string path = (dir.path() / ("p" + std::to_string(part) + ".png")).string();
    std::string reason;
    EXPECT_TRUE(writePalettePng(image, path, &reason)) << reason;
    decoded.parts[part] = korvel::testing::decodePng(path);
    decoded.order.push_back(part);
    return true;
  };
}

// Curves drawn from points made up for the test: straight lines in time.
inline std::vector<PlotPoint> sweep(double from, double to, double fromHz, double toHz,
                                    float db = -60) {
  std::vector<PlotPoint> points;
  for (int i = 0; i <= 64; ++i) {
    const double share = i / 64.0;
    points.push_back({from + (to - from) * share, fromHz + (toHz - fromHz) * share, db});
  }
  return points;
}

}  // namespace korvel::passes
