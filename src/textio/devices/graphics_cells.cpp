// Character graphics of the graphics screen for a text terminal: each 8x8
// cell becomes one Unicode braille character of 2x4 dots, a dot for each
// 4x2-pixel block, lit when any pixel of the block is. A cell has one
// colour: a colour wins over the greys and white over dark grey, so that a
// small coloured mark on a grid line or the axis keeps its colour; within
// one rank the commonest colour wins.
#include "textio/devices/graphics_cells.h"

#include <array>

#include "textio/framebuffer.h"

namespace korvel {

namespace {

// Braille dot bits by block column (0 left, 1 right) and block row (0..3).
constexpr int DOT_BITS[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// Dark grey (grid lines) ranks lowest, light grey and white (axis, ticks)
// next, every real colour highest.
int rankOf(int colour) {
  if (colour == 8) return 0;
  if (colour == 7 || colour == 15) return 1;
  return 2;
}

}  // namespace

ViewCell graphicsViewCell(const Screen& screen, int row, int column) {
  std::array<int, 16> counts{};
  int dots = 0;
  const int left = (column - 1) * 8, top = (row - 1) * 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int c = pixelAt(screen, left + x, top + y);
      if (c <= 0) continue;
      ++counts[static_cast<std::size_t>(c & 15)];
      dots |= DOT_BITS[x / 4][y / 2];
    }
  if (dots == 0) return ViewCell{U' ', 7};
  int best = 0;
  const auto count = [&](int c) { return counts[static_cast<std::size_t>(c)]; };
  for (int c = 1; c < 16; ++c) {
    if (count(c) == 0) continue;
    if (best == 0 || rankOf(c) > rankOf(best) ||
        (rankOf(c) == rankOf(best) && count(c) > count(best)))
      best = c;
  }
  return ViewCell{static_cast<char32_t>(0x2800 + dots), static_cast<std::uint8_t>(best)};
}

}  // namespace korvel
