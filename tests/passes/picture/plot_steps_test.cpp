// What the listener's picture adds: the parts of a curve the beam steps
// leave dark drawn faint (the dimmest colour of its family, one pixel
// wide) beside the lit parts, and the receiver's passband shaded.
#include <gtest/gtest.h>

#include <vector>

#include "passes/picture/doppler_plot.h"

namespace korvel::passes {
namespace {

constexpr double T0 = 1767225600;

PlotFrame emptyFrame() {
  PlotFrame frame;
  frame.start = T0;
  frame.end = T0 + 120;
  return frame;
}

// The one part of a short picture, finished.
PaletteImage finished(DopplerPicture& picture) {
  PaletteImage image;
  EXPECT_TRUE(picture.finishUpTo(picture.frame().end, [&](std::size_t, const PaletteImage& i) {
    image = i;
    return true;
  }));
  return image;
}

TEST(PlotSteps, DarkPartsFaintAndLitPartsSolid) {
  DopplerPicture picture(emptyFrame());
  std::vector<PlotPoint> points;
  // Lit for 5 s, dark for 5 s, in turn, at a steady 500 Hz.
  for (int i = 0; i <= 100; ++i) points.push_back({T0 + i, 500, -20, (i / 5) % 2 == 1});
  picture.addCurve(0, "ISS", points, &points[50]);
  const PaletteImage image = finished(picture);
  const PlotLayout l = plotLayoutOf(picture.frame());
  const auto at = [&](long x, long y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)];
  };
  const long x = l.x(500);
  for (int run = 1; run < 19; ++run) {
    const long y = l.y(T0 + run * 5 + 2.5);  // inside the run, away from its ends
    SCOPED_TRACE(run);
    ASSERT_EQ(curveFamilyOf(at(x, y)), 0U);
    if (run % 2 == 1) {  // lit: the level of its signal, two pixels wide
      EXPECT_EQ(curveLevelOf(at(x, y)), levelOfSignal(-20));
      EXPECT_GT(levelOfSignal(-20), 0U);
      EXPECT_EQ(curveFamilyOf(at(x + 1, y)), 0U);
    } else {  // dark: the dimmest, one pixel
      EXPECT_EQ(curveLevelOf(at(x, y)), 0U);
      EXPECT_FALSE(curveFamilyOf(at(x + 1, y)));
    }
  }
}

TEST(PlotSteps, ThePassbandIsShadedBetweenItsOffsets) {
  DopplerPicture plain(emptyFrame()), shaded(emptyFrame());
  shaded.setPassband(std::pair{-700.0, 600.0});
  const PaletteImage a = finished(plain), b = finished(shaded);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  const PlotLayout l = plotLayoutOf(shaded.frame());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] == b.pixels[i]) continue;
    ++changed;
    const long x = static_cast<long>(i % a.width), y = static_cast<long>(i / a.width);
    EXPECT_GE(x, l.x(-700));
    EXPECT_LE(x, l.x(600));
    EXPECT_GE(y, l.top);
    EXPECT_LT(y, l.top + l.height);
  }
  // Most of the band's area: the grid and the carrier stay drawn over it.
  const auto area = static_cast<std::size_t>((l.x(600) - l.x(-700)) * l.height);
  EXPECT_GT(changed, area * 9 / 10);
}

}  // namespace
}  // namespace korvel::passes
