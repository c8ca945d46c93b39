/*
 * Pixels lie row by row in one flat array, a colour index per entry. hasFramebuffer is the test
 * that pixelAt, paintCell and scrollPixels make before touching that array. setPixel checks only
 * the coordinates, so whoever calls it must have made that test first.
 */
#include "textio/framebuffer.h"

#include <algorithm>
#include <cstddef>

#include "textio/font8x8.h"

namespace korvel {

bool hasFramebuffer(const Screen& s) {
  return s.graphics && s.pixels.size() == static_cast<std::size_t>(Screen::WIDTH * Screen::HEIGHT);
}

void setPixel(Screen& s, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= Screen::WIDTH || y >= Screen::HEIGHT) return;
  // The mask keeps the index within 0 to 15: colour 17 is stored as 1.
  s.pixels[static_cast<std::size_t>(y * Screen::WIDTH + x)] =
      static_cast<std::uint8_t>(colour & 15);
}

int pixelAt(const Screen& s, int x, int y) {
  if (!hasFramebuffer(s) || x < 0 || y < 0 || x >= Screen::WIDTH || y >= Screen::HEIGHT) return -1;
  return s.pixels[static_cast<std::size_t>(y * Screen::WIDTH + x)];
}

void paintCell(Screen& s, int row, int column) {
  if (!hasFramebuffer(s) || row < 1 || row > Screen::ROWS || column < 1 || column > Screen::COLUMNS)
    return;
  const Cell& cell = cellAt(s, row, column);
  const auto& glyph = glyphRows(cell.code);
  // The glyph in the text colour on a black cell.
  const int left = (column - 1) * 8, top = (row - 1) * 8;
  // Row 2, column 3 starts at pixel (16, 8). Clear bits are painted too, as 0, so the cell's
  // former glyph is wiped.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      setPixel(s, left + x, top + y,
               (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? cell.colour : 0);
}

void scrollPixels(Screen& s) {
  if (!hasFramebuffer(s)) return;
  // Pixel rows 8 to 191 (text rows 2 to 24) move to 0 to 183; text row 24
  // (pixel rows 184 to 191) becomes black; row 25 stays.
  constexpr std::ptrdiff_t ROW_BYTES = Screen::WIDTH * 8;
  auto first = s.pixels.begin();
  // Source and destination overlap; moving forward works because the destination starts first.
  std::move(first + ROW_BYTES, first + Screen::SCROLL_ROWS * ROW_BYTES, first);
  std::fill(first + (Screen::SCROLL_ROWS - 1) * ROW_BYTES, first + Screen::SCROLL_ROWS * ROW_BYTES,
            0);
}

void clearPixels(Screen& s) { std::fill(s.pixels.begin(), s.pixels.end(), 0); }

}  // namespace korvel
