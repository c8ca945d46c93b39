// A long run's picture in parts: a 2-minute window 40 rows tall, parts
// handed on in order as the run passes them, and a window longer than a
// part drawn piece by piece so that only a few parts are ever open.
#include <gtest/gtest.h>

#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_curves.h"
#include "passes/picture/plot_readback.h"
#include "support/geostationary.h"

namespace korvel::passes {
namespace {

TEST(DopplerPlot, ATwoMinuteWindowIsFortyRowsTallAndALongRunComesInParts) {
  PlotFrame frame;
  frame.start = 0;
  frame.end = 2 * 86400;
  DopplerPicture picture(frame);
  EXPECT_EQ(picture.parts(), 4U);
  EXPECT_DOUBLE_EQ(plotSecondsPerRow(frame), 3);
  const ScratchDirectory dir;
  Decoded decoded;
  const PartSink sink = toFiles(dir, decoded);
  // A 2-minute window, and one across the first parts' boundary.
  const PlotPoint peak = {3660, 0, -60};
  picture.addCurve(0, "SHORT", sweep(3600, 3720, 1000, -1000), &peak);
  picture.addCurve(1, "ACROSS", sweep(43200 - 300, 43200 + 300, 2000, -2000), nullptr);
  // The parts the run has passed are handed on at once, in order.
  ASSERT_TRUE(picture.finishUpTo(86400, sink));
  EXPECT_EQ(decoded.order, (std::vector<std::size_t>{0, 1}));
  picture.addCurve(2, "LATE", sweep(150000, 150600, 0, 0), nullptr);
  ASSERT_TRUE(picture.finishUpTo(frame.end, sink));
  EXPECT_EQ(decoded.order, (std::vector<std::size_t>{0, 1, 2, 3}));

  const auto rowsOf = [&](std::size_t part, std::size_t family) {
    std::size_t rows = 0;
    const auto& png = decoded.parts.at(part);
    const PlotLayout l = plotLayoutOf(frame, part);
    for (long y = l.top; y < l.top + l.height; ++y) {
      bool lit = false;
      for (long x = l.left; x < l.left + l.width && !lit; ++x)
        lit = curveFamilyOf(decoded.at(part, x, y)) == family;
      rows += lit ? 1U : 0U;
    }
    EXPECT_LE(png.height, static_cast<png_uint_32>(MAX_PART_ROWS + 200));
    return rows;
  };
  EXPECT_GE(rowsOf(0, 0), 40U);
  EXPECT_GT(rowsOf(0, 1), 50U);
  EXPECT_GT(rowsOf(1, 1), 50U);
  EXPECT_EQ(rowsOf(1, 0), 0U);
  EXPECT_GT(rowsOf(3, 2), 100U);
  // On standard output the picture is one, coarser.
  frame.oneFile = true;
  EXPECT_EQ(DopplerPicture(frame).parts(), 1U);
  EXPECT_LE(plotLayoutOf(frame).height, MAX_PART_ROWS + 1);
}

// A window that lasts the whole run (an object high in the sector) is drawn
// part by part as the search moves on: every part holds its piece, and no
// part is open before the search nears it.
TEST(DopplerPlot, AWindowLongerThanAPartIsDrawnAsTheSearchMovesOn) {
  const GravesRun run = gravesRun();
  const TrackedObject object =
      *objectOfElementSet(testing::geostationarySet(), "99999", "GEO").object;
  PlotFrame frame =
      dopplerPlotFor(run.setup, {50.8, 4.4, 0}, "", object.epoch, object.epoch + 3 * 86400);
  DopplerPicture picture(frame);
  ASSERT_EQ(picture.parts(), 6U);
  IlluminationWindow whole;
  whole.object = 0;
  whole.start = frame.start;
  whole.end = frame.end;
  whole.peak = frame.start + 60000;
  const ScratchDirectory dir;
  Decoded decoded;
  const PartSink sink = toFiles(dir, decoded);
  WindowCurves curves;
  // The search's first quarter: the first part may be drawn, not yet
  // finished.
  const std::vector<IlluminationWindow> found = {whole};
  curves.add(picture, found, {object}, run.setup, 2, frame.start + 21600);
  EXPECT_LE(picture.openParts(), 2U);
  ASSERT_TRUE(picture.finishUpTo(frame.start + 21600, sink));
  EXPECT_TRUE(decoded.order.empty());
  for (double searched = 43200; searched <= 3 * 86400; searched += 21600) {
    curves.add(picture, {}, {object}, run.setup, 2, frame.start + searched);
    EXPECT_LE(picture.openParts(), 3U);
    ASSERT_TRUE(picture.finishUpTo(frame.start + searched, sink));
  }
  ASSERT_EQ(decoded.order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  for (std::size_t part = 0; part < 6; ++part) {
    const PlotLayout l = plotLayoutOf(frame, part);
    std::size_t rows = 0;
    for (long y = l.top; y < l.top + l.height; ++y) {
      bool lit = false;
      for (long x = l.left; x < l.left + l.width && !lit; ++x)
        lit = curveFamilyOf(decoded.at(part, x, y)) == 0U;
      rows += lit ? 1U : 0U;
    }
    // The curve runs the whole part, but for the labels' rows.
    EXPECT_GT(rows, static_cast<std::size_t>(l.height) * 9 / 10) << "part " << part;
  }
}

}  // namespace
}  // namespace korvel::passes
