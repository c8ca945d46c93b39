// Graphics cells on a text terminal: braille dots of each cell's pixels in
// the cell's commonest colour.
#include <gtest/gtest.h>

#include <vector>

#include "textio/devices/cell_view.h"
#include "textio/devices/graphics_cells.h"
#include "textio/graphics.h"

namespace korvel {
namespace {

TEST(GraphicsCells, BrailleDotsOfTheCellsPixels) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;  // a box in cell (2, 3): x 16..23, y 8..15
    char32_t glyph;
  };
  const Case cases[] = {
      {"nothing", -1, -1, -1, -1, U' '},
      {"top pixel row", 16, 8, 23, 8, U'\u2809'},         // dots 1 and 4
      {"bottom right pixel", 23, 15, 23, 15, U'\u2880'},  // dot 8
      {"left column", 16, 8, 16, 15, U'\u2847'},          // dots 1 2 3 7
      {"whole cell", 16, 8, 23, 15, U'\u28FF'},
      {"right half of row 3", 20, 12, 23, 13, U'\u2820'},  // dot 6
  };
  for (const Case& c : cases) {
    Screen s;
    enterGraphicsMode(s);
    if (c.x1 >= 0)
      drawBox(s, static_cast<Single>(c.x1), static_cast<Single>(c.y1), static_cast<Single>(c.x2),
              static_cast<Single>(c.y2), 10);
    const ViewCell v = graphicsViewCell(s, 2, 3);
    EXPECT_EQ(v.glyph, c.glyph) << c.what;
    if (c.x1 >= 0) {
      EXPECT_EQ(v.colour, 10) << c.what;
    }
  }
}

TEST(GraphicsCells, MarksWinOverGridAndAxisAndTextStaysText) {
  struct Stroke {
    int x1, y1, x2, y2, colour;
  };
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;  // in cell (1, 1): x 0..7, y 0..7
    int colour;
  };
  const Case cases[] = {
      {"a mark on a grid line", {{0, 0, 7, 0, 8}, {3, 4, 5, 4, 12}}, 12},
      {"a mark on the axis", {{0, 0, 7, 0, 15}, {3, 4, 5, 4, 10}}, 10},
      {"the axis over a grid line", {{0, 0, 7, 1, 8}, {0, 4, 3, 4, 15}}, 15},
      {"two marks: the commoner", {{0, 0, 2, 0, 13}, {0, 4, 7, 4, 14}}, 14},
      {"grid alone", {{0, 0, 7, 0, 8}}, 8},
  };
  for (const Case& c : cases) {
    Screen s;
    enterGraphicsMode(s);
    for (const Stroke& k : c.strokes)
      drawBox(s, static_cast<Single>(k.x1), static_cast<Single>(k.y1), static_cast<Single>(k.x2),
              static_cast<Single>(k.y2), k.colour);
    EXPECT_EQ(graphicsViewCell(s, 1, 1).colour, c.colour) << c.what;
  }
  // a cell holding a character shows the character
  Screen s;
  enterGraphicsMode(s);
  locate(s, 1, 1);
  setColour(s, 14);
  putCharacter(s, 'Q');
  EXPECT_EQ(viewCell(s, 1, 1), (ViewCell{U'Q', 14}));
  // a blank cell over pixels shows the pixels
  drawLine(s, 8, 8, 15, 8, 9);
  EXPECT_EQ(viewCell(s, 2, 2), (ViewCell{U'\u2809', 9}));
}

}  // namespace
}  // namespace korvel
