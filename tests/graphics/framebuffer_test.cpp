// The graphics mode of the screen model: drawing, clipping, text cells and
// the scroll of the text area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "textio/font8x8.h"
#include "textio/framebuffer.h"
#include "textio/graphics.h"
#include "textio/screen.h"

namespace korvel {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every lit pixel of the screen.
Pixels litPixels(const Screen& s) {
  Pixels lit;
  for (int y = 0; y < Screen::HEIGHT; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x)
      if (pixelAt(s, x, y) > 0) lit.insert({x, y});
  return lit;
}

Screen graphicsScreen() {
  Screen s;
  enterGraphicsMode(s);
  return s;
}

TEST(GraphicsMode, SwitchingClearsTextAndPixels) {
  Screen s;
  writeText(s, "left over");
  EXPECT_EQ(pixelAt(s, 0, 0), -1);  // no framebuffer in text mode
  enterGraphicsMode(s);
  drawBox(s, 0, 0, 639, 199, 9);
  enterGraphicsMode(s);
  EXPECT_TRUE(litPixels(s).empty());
  EXPECT_EQ(rowText(s, 1), "");
  drawBox(s, 0, 0, 639, 199, 9);
  clearScreen(s);
  EXPECT_TRUE(litPixels(s).empty());
}

TEST(GraphicsMode, LineEndsRoundHalvesToEven) {
  struct Case {
    Single x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      // 1.5 -> 2, 3.5 -> 4, 6.5 -> 6
      {1.5f, 3.5f, 6.5f, 3.5f, {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}},
      // 0.5 -> 0, 2.5 -> 2; vertical
      {10, 0.5f, 10, 2.5f, {{10, 0}, {10, 1}, {10, 2}}},
      // a diagonal keeps both end points, drawn either way round
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // a point
      {7.4f, 8.6f, 7.4f, 8.6f, {{7, 9}}},
  };
  for (const Case& c : cases) {
    Screen s = graphicsScreen();
    drawLine(s, c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(litPixels(s), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(pixelAt(s, (*c.expected.begin()).first, (*c.expected.begin()).second), 5);
  }
}

TEST(GraphicsMode, ShallowLineIsConnected) {
  Screen s = graphicsScreen();
  drawLine(s, 0, 0, 20, 7, 3);
  const Pixels lit = litPixels(s);
  EXPECT_EQ(lit.size(), 21u);  // one pixel per column
  for (int x = 0; x <= 20; ++x) {
    int count = 0;
    for (const auto& p : lit) count += p.first == x;
    EXPECT_EQ(count, 1) << x;
  }
  EXPECT_TRUE(lit.count({0, 0}) && lit.count({20, 7}));
}

TEST(GraphicsMode, FilledBoxCoversBothCorners) {
  Screen s = graphicsScreen();
  drawBox(s, 10, 20, 5, 15, 12);  // corners given in either order
  EXPECT_EQ(litPixels(s).size(), 36u);
  for (auto [x, y] : {std::pair{5, 15}, {10, 15}, {5, 20}, {10, 20}, {7, 17}})
    EXPECT_EQ(pixelAt(s, x, y), 12) << x << "," << y;
  for (auto [x, y] : {std::pair{4, 15}, {11, 20}, {5, 14}, {10, 21}})
    EXPECT_EQ(pixelAt(s, x, y), 0) << x << "," << y;
}

TEST(GraphicsMode, CircleVerticalRadiusFollowsTheAspect) {
  {
    // Radius 1: the vertical radius 5/12 rounds to 0, a three-pixel dash.
    Screen s = graphicsScreen();
    drawCircle(s, 100, 100, 1, 14);
    EXPECT_EQ(litPixels(s), (Pixels{{99, 100}, {100, 100}, {101, 100}}));
    EXPECT_EQ(pixelAt(s, 101, 100), 14);
  }
  {
    // Radius 12: 12 pixels across, 5 up and down, hollow.
    Screen s = graphicsScreen();
    drawCircle(s, 100.4f, 99.6f, 12, 2);
    const Pixels lit = litPixels(s);
    for (auto p : {std::pair{112, 100}, {88, 100}, {100, 95}, {100, 105}})
      EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
    for (const auto& [x, y] : lit) {
      EXPECT_LE(std::abs(x - 100), 12);
      EXPECT_LE(std::abs(y - 100), 5);
    }
    EXPECT_FALSE(lit.count({100, 100}));
    // symmetric about the centre
    for (const auto& [x, y] : lit) EXPECT_TRUE(lit.count({200 - x, 200 - y}));
  }
}

TEST(GraphicsMode, NothingIsDrawnOutsideTheScreen) {
  Screen s = graphicsScreen();
  drawLine(s, -10, 5, 700, 5, 7);
  drawBox(s, 630, 190, 700, 250, 9);
  drawCircle(s, 639, 199, 1, 4);
  drawCircle(s, 320, -1, 1, 4);   // a row above the screen
  drawCircle(s, 320, 200, 1, 4);  // a row below it
  drawLine(s, -50, -50, -1, -1, 7);
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  const Single inf = std::numeric_limits<Single>::infinity();
  drawCircle(s, 320, nan, 1, 4);
  drawCircle(s, 320, -inf, 1, 4);
  drawLine(s, 0, inf, 10, 10, 7);
  Pixels expected;
  for (int x = 0; x < 640; ++x) expected.insert({x, 5});
  for (int y = 190; y < 200; ++y)
    for (int x = 630; x < 640; ++x) expected.insert({x, y});
  EXPECT_EQ(litPixels(s), expected);
  EXPECT_EQ(pixelAt(s, 639, 199), 4);
  EXPECT_EQ(pixelAt(s, 638, 199), 4);
  EXPECT_EQ(pixelAt(s, 640, 5), -1);
  EXPECT_EQ(pixelAt(s, 0, -1), -1);
}

TEST(GraphicsMode, DrawingInTextModeDoesNothing) {
  Screen s;
  drawLine(s, 0, 0, 100, 100, 7);
  drawBox(s, 0, 0, 10, 10, 7);
  drawCircle(s, 50, 50, 5, 7);
  EXPECT_TRUE(s.pixels.empty());
}

TEST(GraphicsMode, CharacterPaintsItsGlyphIntoItsCell) {
  Screen s = graphicsScreen();
  drawBox(s, 0, 0, 639, 199, 3);  // a background that the cell covers
  locate(s, 3, 5);
  setColour(s, 14);
  putCharacter(s, 'A');
  const auto& glyph = glyphRows('A');
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pixelAt(s, 32 + x, 16 + y),
                (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 14 : 0)
          << x << "," << y;
  // neighbouring cells untouched
  for (auto [x, y] : {std::pair{31, 16}, {40, 16}, {32, 15}, {39, 24}})
    EXPECT_EQ(pixelAt(s, x, y), 3);
  // a blank paints its cell black
  putCharacter(s, ' ');
  for (int y = 16; y < 24; ++y)
    for (int x = 40; x < 48; ++x) EXPECT_EQ(pixelAt(s, x, y), 0);
  // the cell at column 80 of row 25
  locate(s, 25, 80);
  putCharacter(s, '#');
  int lit = 0;
  for (int y = 192; y < 200; ++y)
    for (int x = 632; x < 640; ++x) lit += pixelAt(s, x, y) == 14;
  EXPECT_GT(lit, 0);
}

TEST(GraphicsMode, FontHasDistinctPrintableGlyphs) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int code = 33; code <= 126; ++code) {
    const auto& g = glyphRows(static_cast<std::uint8_t>(code));
    bool any = false;
    for (auto row : g) any |= row != 0;
    EXPECT_TRUE(any) << code;
    EXPECT_TRUE(seen.insert(g).second) << "glyph of " << code << " repeats another";
  }
  for (auto row : glyphRows(' ')) EXPECT_EQ(row, 0);
  for (auto row : glyphRows(219)) EXPECT_EQ(row, 0xFF);
}

TEST(GraphicsMode, ScrollMovesRowsOneTo24AndLeavesRow25) {
  Screen s = graphicsScreen();
  // a marker line at the top of text rows 1, 2 and 24, and one in row 25
  for (int row : {1, 2, 24})
    drawLine(s, 0, static_cast<Single>((row - 1) * 8), 639, static_cast<Single>((row - 1) * 8),
             row % 15 + 1);
  drawLine(s, 0, 195, 639, 195, 9);
  locate(s, 25, 1);
  writeText(s, "row 25");
  locate(s, 24, 1);
  lineEnd(s);
  EXPECT_EQ(pixelAt(s, 10, 0), 3);     // row 2's marker now in row 1
  EXPECT_EQ(pixelAt(s, 10, 176), 10);  // row 24's marker now in row 23
  for (int y = 184; y < 192; ++y) EXPECT_EQ(pixelAt(s, 10, y), 0) << y;  // row 24 cleared
  EXPECT_EQ(pixelAt(s, 100, 195), 9);                                    // row 25 stays
  EXPECT_EQ(rowText(s, 25), "row 25");
  int row25Text = 0;
  for (int y = 192; y < 200; ++y)
    for (int x = 0; x < 48; ++x) row25Text += pixelAt(s, x, y) == 7;
  EXPECT_GT(row25Text, 0);
}

}  // namespace
}  // namespace korvel
