// The picture file: KORVEL.PNG decoded with libpng gives back the model's
// pixels and the standard palette.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fence/plot.h"
#include "support/headless_pc.h"
#include "support/png_decode.h"
#include "textio/devices/png_writer.h"
#include "textio/font8x8.h"
#include "textio/graphics.h"
#include "textio/headless.h"
#include "textio/pc.h"

namespace korvel {
namespace {

using Decoded = testing::DecodedPng;
using testing::decodePng;

class PngTest : public ::testing::Test, protected testing::HeadlessPc {
 protected:
  PngTest() : HeadlessPc("korvel-png") {}
  std::string path() const { return (directory() / "KORVEL.PNG").string(); }
};

void expectPaletteImage(const Decoded& d) {
  EXPECT_EQ(d.width, 640u);
  EXPECT_EQ(d.height, 200u);
  EXPECT_EQ(d.bitDepth, 8);
  EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(d.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(d.palette[i].red, PALETTE[i] >> 16) << i;
    EXPECT_EQ(d.palette[i].green, (PALETTE[i] >> 8) & 0xFF) << i;
    EXPECT_EQ(d.palette[i].blue, PALETTE[i] & 0xFF) << i;
  }
}

TEST_F(PngTest, PlotPictureDecodesToTheModelsPixels) {
  const Single scale = drawPlotFrame(pc, 39, 76.5f, "ISS  ", "Jordan Ala");
  plotCrossingMarks(pc, 110, 31.25f, 60, -10.25f, -30, "ISS  ", scale);
  // An older file of the name is replaced.
  std::ofstream(path()) << "old";
  ASSERT_TRUE(writeScreenPng(pc.screen, path()));
  const Decoded d = decodePng(path());
  expectPaletteImage(d);
  EXPECT_EQ(d.indices, pc.screen.pixels);
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PngTest, TextModeScreenIsPaintedWithTheFont) {
  locate(pc.screen, 2, 3);
  setColour(pc.screen, 11);
  writeText(pc.screen, "K");
  ASSERT_TRUE(writeScreenPng(pc.screen, path()));
  const Decoded d = decodePng(path());
  expectPaletteImage(d);
  const auto& glyph = glyphRows('K');
  int lit = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inCell = x >= 16 && x < 24 && y >= 8 && y < 16;
      const int expected = inCell && (glyph[y - 8] & (0x80 >> (x - 16))) ? 11 : 0;
      lit += expected != 0;
      ASSERT_EQ(d.indices[y * 640 + x], expected) << x << "," << y;
    }
  EXPECT_GT(lit, 0);
}

TEST_F(PngTest, UnwritablePlaceReportsFailure) {
  EXPECT_FALSE(writeScreenPng(pc.screen, (directory() / "missing" / "KORVEL.PNG").string()));
}

}  // namespace
}  // namespace korvel
