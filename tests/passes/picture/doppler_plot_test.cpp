// The Doppler picture read back from its file with libpng: each window's
// curve in its own colour at the offsets and times computed afresh from
// the model, brighter where the signal estimate is stronger, the carrier's
// line at 0 Hz, a title; a picture that cannot be written says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "passes/objects/transmitter.h"
#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_curves.h"
#include "passes/search/object_search.h"
#include "sgp4/two_line_elements.h"
#include "support/element_files.h"
#include "support/png_decode.h"

namespace korvel::passes {
namespace {

using testing::ScratchDirectory;

struct GravesRun {
  TrackedObject object;
  SearchSetup setup;
  std::vector<IlluminationWindow> windows;
};

// The graves windows of the space station over a day from Brussels.
GravesRun gravesRun() {
  GravesRun run;
  const auto elements = sgp4::parseTwoLineElements(
      "ISS (ZARYA)", "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993",
      "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106");
  run.object = *objectOfTwoLine(*elements, ModelKind::Sgp4).object;
  run.setup = makeSearchSetup(gravesTransmitter(), {50.8, 4.4, 0}, 0);
  run.windows =
      searchObject(run.object, 0, run.setup, run.object.epoch, run.object.epoch + 86400).windows;
  return run;
}

TEST(DopplerPlot, EachCurveInItsColourWhereTheModelPutsIt) {
  const GravesRun run = gravesRun();
  const std::vector<IlluminationWindow>& iss = run.windows;
  ASSERT_GE(iss.size(), 2U);
  DopplerPlot plot = dopplerPlotFor(run.setup, {50.8, 4.4, 0}, "Brussels", iss.front().start - 120,
                                    iss.back().end + 120);
  addWindows(plot, iss, {run.object}, run.setup, 2);
  ASSERT_EQ(plot.curves.size(), iss.size());

  const ScratchDirectory dir;
  const std::string path = (dir.path() / "waterfall.png").string();
  std::string reason;
  ASSERT_TRUE(writePalettePng(drawDopplerPlot(plot), path, &reason)) << reason;
  const korvel::testing::DecodedPng png = korvel::testing::decodePng(path);
  const PlotLayout layout = plotLayoutOf(plot);
  ASSERT_EQ(png.width, static_cast<png_uint_32>(layout.pictureWidth));
  ASSERT_EQ(png.height, static_cast<png_uint_32>(layout.pictureHeight));
  const auto at = [&](long x, long y) {
    return png.indices[static_cast<std::size_t>(y) * png.width + static_cast<std::size_t>(x)];
  };
  // The pixel of the curve near a point: on the row, within two columns.
  const auto familyNear = [&](long x, long y, std::size_t family) -> std::optional<std::size_t> {
    for (long dx = -2; dx <= 2; ++dx)
      if (curveFamilyOf(at(x + dx, y)) == family) return curveLevelOf(at(x + dx, y));
    return std::nullopt;
  };

  std::size_t checked = 0;
  for (std::size_t k = 0; k < iss.size(); ++k) {
    const IlluminationWindow& w = iss[k];
    SCOPED_TRACE("window " + std::to_string(k));
    std::size_t strongestLevel = 0, weakestLevel = CURVE_LEVELS;
    float strongest = -1000, weakest = 1000;
    for (int i = 0; i <= 8; ++i) {
      const double t = w.start + (w.end - w.start) * i / 8.0;
      const ObjectState s = objectStateAt(run.object, t);
      const BeamMoment m = beamMoment(run.setup, s.state);
      const std::optional<std::size_t> level =
          familyNear(layout.x(static_cast<double>(m.dopplerHz)), layout.y(t), k % CURVE_FAMILIES);
      ASSERT_TRUE(level) << "no curve at " << m.dopplerHz << " Hz, " << t - w.start << " s in";
      if (m.signalDb > strongest) strongest = m.signalDb, strongestLevel = *level;
      if (m.signalDb < weakest) weakest = m.signalDb, weakestLevel = *level;
      ++checked;
    }
    if (strongest > weakest + 1) {
      EXPECT_GT(strongestLevel, weakestLevel);
    }
  }
  EXPECT_GT(checked, 10U);

  // The carrier: a line at 0 Hz down the whole plot, where no curve is.
  std::size_t carrier = 0;
  for (long y = layout.top; y < layout.top + layout.height; ++y)
    carrier += at(layout.x(0), y) == carrierColour() ? 1U : 0U;
  EXPECT_GT(carrier, static_cast<std::size_t>(layout.height) * 9 / 10);
  // The title: text in the first rows, left of the plot's top corner.
  std::size_t lit = 0;
  for (long y = 0; y < 28; ++y)
    for (long x = 0; x < 400; ++x) lit += at(x, y) != at(0, 0) ? 1U : 0U;
  EXPECT_GT(lit, 200U);
  // The offset span holds every curve and at least a kilohertz either way.
  EXPECT_GE(layout.spanHz, 1000);
  for (const PlotCurve& c : plot.curves)
    for (const PlotPoint& p : c.points) EXPECT_LE(std::fabs(p.dopplerHz), layout.spanHz);
}

TEST(DopplerPlot, ARoundNumberOfSecondsARowAndGridlinesAtRoundMinutes) {
  const struct {
    double length;  // seconds
    double secondsPerRow;
  } cases[] = {{60, 0.1}, {600, 0.25}, {3600, 2}, {86400, 60}, {366 * 86400.0, 14400}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(plotSecondsPerRow(0, c.length), c.secondsPerRow) << c.length;
    DopplerPlot plot;
    plot.start = 1000;
    plot.end = 1000 + c.length;
    const PlotLayout l = plotLayoutOf(plot);
    EXPECT_LE(l.height, 2401);
    EXPECT_EQ(std::fmod(l.gridSeconds, 60), 0) << c.length;
    EXPECT_GE(l.gridSeconds / l.secondsPerRow, 40) << c.length;
  }
}

TEST(DopplerPlot, APictureThatCannotBeWrittenSaysWhy) {
  DopplerPlot plot;
  plot.start = 0;
  plot.end = 600;
  std::string reason;
  EXPECT_FALSE(writePalettePng(drawDopplerPlot(plot), "/nonexistent/dir/p.png", &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace korvel::passes
