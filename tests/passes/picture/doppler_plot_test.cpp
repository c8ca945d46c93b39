// The Doppler picture read back from its files with libpng: each window's
// curve in its object's colour at the offsets and times computed afresh
// from the model, newest at the top (or, asked, at the bottom), brighter
// where the signal estimate is stronger, the carrier's line at 0 Hz, a
// legend, names clear of every curve, and the time scale of short and long
// runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "passes/objects/transmitter.h"
#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_curves.h"
#include "passes/picture/plot_readback.h"
#include "passes/search/object_search.h"
#include "sgp4/two_line_elements.h"
#include "support/element_files.h"
#include "support/png_decode.h"

namespace korvel::passes {
namespace {

TEST(DopplerPlot, EachCurveInItsObjectsColourWhereTheModelPutsIt) {
  const GravesRun run = gravesRun();
  std::vector<IlluminationWindow> iss(run.windows.begin(), run.windows.begin() + 2);
  ASSERT_EQ(iss.size(), 2U);
  for (IlluminationWindow& w : iss) w.object = 1;  // the second object of the run
  for (const bool timeDown : {false, true}) {
    SCOPED_TRACE(timeDown ? "time down" : "newest at the top");
    PlotFrame frame = dopplerPlotFor(run.setup, {50.8, 4.4, 0}, "Brussels", iss.front().start - 120,
                                     iss.back().end + 120);
    frame.timeDown = timeDown;
    DopplerPicture picture(frame);
    ASSERT_EQ(picture.parts(), 1U);
    WindowCurves().add(picture, iss, {run.object, run.object}, run.setup, 2, frame.end);
    const ScratchDirectory dir;
    Decoded decoded;
    ASSERT_TRUE(picture.finishUpTo(frame.end, toFiles(dir, decoded)));
    ASSERT_EQ(decoded.order, std::vector<std::size_t>{0});
    const PlotLayout layout = plotLayoutOf(frame);
    ASSERT_EQ(decoded.parts[0].width, static_cast<png_uint_32>(layout.pictureWidth));
    ASSERT_EQ(decoded.parts[0].height, static_cast<png_uint_32>(layout.pictureHeight));
    // The pixel of the curve near a point: on the row, within two columns.
    const auto levelNear = [&](long x, long y) -> std::optional<std::size_t> {
      for (long dx = -2; dx <= 2; ++dx)
        if (curveFamilyOf(decoded.at(0, x + dx, y)) == 1U)
          return curveLevelOf(decoded.at(0, x + dx, y));
      return std::nullopt;
    };
    std::size_t checked = 0;
    for (const IlluminationWindow& w : iss) {
      for (int i = 0; i <= 8; ++i) {
        const double t = w.start + (w.end - w.start) * i / 8.0;
        const BeamMoment m = beamMoment(run.setup, objectStateAt(run.object, t).state);
        const long y = layout.y(t);
        // Later is higher up, unless time runs down.
        EXPECT_EQ(y<layout.y(w.start), i> 0 && !timeDown);
        const std::optional<std::size_t> level =
            levelNear(layout.x(static_cast<double>(m.dopplerHz)), y);
        ASSERT_TRUE(level) << "no curve at " << m.dopplerHz << " Hz, " << t - w.start << " s in";
        // As bright as its signal estimate (a point between rows may take
        // a neighbour's brightness).
        EXPECT_NEAR(static_cast<double>(*level), static_cast<double>(levelOfSignal(m.signalDb)),
                    1.0);
        ++checked;
      }
    }
    EXPECT_LT(levelOfSignal(-100), levelOfSignal(-60));
    EXPECT_GT(checked, 10U);
    // One colour for the object: no pixel of another family anywhere.
    for (const std::uint8_t p : decoded.parts[0].indices)
      ASSERT_TRUE(!curveFamilyOf(p) || curveFamilyOf(p) == 1U);
    // The carrier: a line at 0 Hz down the whole plot, where no curve is.
    std::size_t carrier = 0;
    for (long y = layout.top; y < layout.top + layout.height; ++y)
      carrier += decoded.at(0, layout.x(0), y) == carrierColour() ? 1U : 0U;
    EXPECT_GT(carrier, static_cast<std::size_t>(layout.height) * 9 / 10);
    // The title: text in the first rows; the legend's swatch below it.
    std::size_t lit = 0;
    for (long y = 0; y < 28; ++y)
      for (long x = 0; x < 400; ++x) lit += decoded.at(0, x, y) == textColour() ? 1U : 0U;
    EXPECT_GT(lit, 200U);
    EXPECT_EQ(curveFamilyOf(decoded.at(0, 10, LEGEND_TOP + 2)), 1U);
  }
}

TEST(DopplerPlot, NamesNeverCrossACurveOrEachOther) {
  PlotFrame frame;
  frame.start = 0;
  frame.end = 3600;
  // Curves crossing and crowding each other, each named at its middle.
  const auto draw = [&](bool names) {
    DopplerPicture picture(frame);
    for (std::size_t k = 0; k < 12; ++k) {
      const double t = 300 + 200.0 * static_cast<double>(k % 4);
      const double hz = -5500 + 1000.0 * static_cast<double>(k);
      const std::vector<PlotPoint> points = sweep(t, t + 600, hz + 2000, hz - 2000);
      picture.addCurve(k, names ? "OBJECT " + std::to_string(k) : "", points, &points[32]);
    }
    const ScratchDirectory dir;
    Decoded decoded;
    EXPECT_TRUE(picture.finishUpTo(frame.end, toFiles(dir, decoded)));
    return decoded.parts.at(0);
  };
  const korvel::testing::DecodedPng named = draw(true), bare = draw(false);
  const PlotLayout l = plotLayoutOf(frame);
  std::size_t namePixels = 0;
  for (long y = l.top; y < l.top + l.height; ++y)
    for (long x = l.left; x < l.left + l.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * named.width + static_cast<std::size_t>(x);
      if (named.indices[i] == bare.indices[i]) continue;
      ++namePixels;
      // A pixel of a name lies where the picture without names has no
      // curve within a pixel of it.
      for (long dy = -1; dy <= 1; ++dy)
        for (long dx = -1; dx <= 1; ++dx) {
          const std::size_t j =
              static_cast<std::size_t>(y + dy) * named.width + static_cast<std::size_t>(x + dx);
          ASSERT_FALSE(curveFamilyOf(bare.indices[j])) << x << "," << y;
        }
    }
  EXPECT_GT(namePixels, 12U * 20);  // most of the names found a place
}

TEST(DopplerPlot, ARoundNumberOfSecondsARowAndGridlinesAtRoundMinutes) {
  const struct {
    double length;  // seconds
    double secondsPerRow;
  } cases[] = {{60, 0.1}, {600, 0.25}, {3600, 2}, {7200, 3}, {86400, 3}, {366 * 86400.0, 3}};
  for (const auto& c : cases) {
    PlotFrame frame;
    frame.start = 1000;
    frame.end = 1000 + c.length;
    EXPECT_DOUBLE_EQ(plotSecondsPerRow(frame), c.secondsPerRow) << c.length;
    const PlotLayout l = plotLayoutOf(frame);
    EXPECT_LE(l.height, MAX_PART_ROWS + 1);
    EXPECT_EQ(std::fmod(l.gridSeconds, 60), 0) << c.length;
    EXPECT_GE(l.gridSeconds / l.secondsPerRow, 40) << c.length;
  }
}

TEST(DopplerPlot, APartThatCannotBeTakenStopsThePicture) {
  PlotFrame frame;
  frame.start = 0;
  frame.end = 86400;
  DopplerPicture picture(frame);
  std::size_t calls = 0;
  EXPECT_FALSE(picture.finishUpTo(frame.end, [&](std::size_t, const PaletteImage& image) {
    ++calls;
    std::string reason;
    EXPECT_FALSE(writePalettePng(image, "/nonexistent/dir/p.png", &reason));
    EXPECT_EQ(reason, "No such file or directory");
    return false;
  }));
  EXPECT_EQ(calls, 1U);
}

}  // namespace
}  // namespace korvel::passes
