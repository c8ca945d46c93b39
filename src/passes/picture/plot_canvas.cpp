/*
 * Draws shapes and text into an image of one palette index per pixel, stored row after row. Lines,
 * boxes and glyphs all end in putPixel, whose bounds check lets callers pass coordinates off the
 * picture.
 */
#include "passes/picture/plot_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "textio/font8x8.h"
#include "textio/graphics.h"

namespace korvel::passes {

Canvas blankCanvas(unsigned width, unsigned height, std::uint8_t background) {
  Canvas c;
  c.image.width = width;
  c.image.height = height;
  // Widened before multiplying, so the product is not limited to the range of unsigned.
  c.image.pixels.assign(static_cast<std::size_t>(width) * height, background);
  return c;
}

void putPixel(Canvas& c, long x, long y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= static_cast<long>(c.image.width) ||
      y >= static_cast<long>(c.image.height))
    return;
  c.image.pixels[static_cast<std::size_t>(y) * c.image.width + static_cast<std::size_t>(x)] =
      colour;
}

void drawLine(Canvas& c, long x0, long y0, long x1, long y1, std::uint8_t colour) {
  forEachLinePixel(x0, y0, x1, y1, [&](long x, long y) { putPixel(c, x, y, colour); });
}

// The corners may come in either order, and both are filled.
void fillBox(Canvas& c, long x0, long y0, long x1, long y1, std::uint8_t colour) {
  for (long y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (long x = std::min(x0, x1); x <= std::max(x0, x1); ++x) putPixel(c, x, y, colour);
}

void drawText(Canvas& c, long x, long y, std::string_view text, std::uint8_t colour) {
  for (const char ch : text) {
    const auto& rows = glyphRows(static_cast<std::uint8_t>(ch));
    // The top bit of a row is its leftmost pixel; clear bits paint nothing, so the picture beneath
    // shows through.
    for (long row = 0; row < GLYPH_SIZE; ++row)
      for (long column = 0; column < GLYPH_SIZE; ++column)
        if (rows[static_cast<std::size_t>(row)] & (0x80U >> column))
          putPixel(c, x + column, y + row, colour);
    x += GLYPH_SIZE;
  }
}

}  // namespace korvel::passes
