// Drawing on a palette picture: pixels, lines, boxes and text in the
// program's 8x8 font.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/devices/png_writer.h"

namespace korvel::passes {

struct Canvas {
  PaletteImage image;
};

Canvas blankCanvas(unsigned width, unsigned height, std::uint8_t background);

// Everything outside the picture is left alone.
void putPixel(Canvas& c, long x, long y, std::uint8_t colour);
void drawLine(Canvas& c, long x0, long y0, long x1, long y1, std::uint8_t colour);
void fillBox(Canvas& c, long x0, long y0, long x1, long y1, std::uint8_t colour);
// Text with its top left corner at (x, y), 8 pixels a character; bytes
// outside printable ASCII show as blocks.
void drawText(Canvas& c, long x, long y, std::string_view text, std::uint8_t colour);

constexpr long GLYPH_SIZE = 8;
inline long textWidth(std::string_view text) { return static_cast<long>(text.size()) * GLYPH_SIZE; }

}  // namespace korvel::passes
