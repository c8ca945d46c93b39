#include "textio/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "textio/font8x8.h"

namespace korvel {

namespace {

// Vertical radius of a circle per unit of horizontal radius: 640x200 pixels
// fill a 4:3 picture, so a pixel is 2.4 times as tall as it is wide.
constexpr double ASPECT = 5.0 / 12.0;

bool ready(const Screen& s) {
  return s.graphics && s.pixels.size() == static_cast<std::size_t>(Screen::WIDTH * Screen::HEIGHT);
}

void plot(Screen& s, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= Screen::WIDTH || y >= Screen::HEIGHT) return;
  s.pixels[static_cast<std::size_t>(y) * Screen::WIDTH + x] = static_cast<std::uint8_t>(colour & 15);
}

// A coordinate as a pixel position; false for a value that is not a number
// or infinite, which names no place on the screen at all.
bool toPixel(Single v, int& out) {
  if (!std::isfinite(v)) return false;
  out = roundToWhole(v);
  return true;
}

}  // namespace

void enterGraphicsMode(Screen& s) {
  s.graphics = true;
  s.pixels.assign(Screen::WIDTH * Screen::HEIGHT, 0);
  clearScreen(s);
}

void drawLine(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour) {
  int ax, ay, bx, by;
  if (!ready(s) || !toPixel(x1, ax) || !toPixel(y1, ay) || !toPixel(x2, bx) || !toPixel(y2, by))
    return;
  // Bresenham from the first end point to the second; both ends are drawn.
  const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
  const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(s, ax, ay, colour);
    if (ax == bx && ay == by) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ax += sx;
    }
    if (twice <= dx) {
      error += dx;
      ay += sy;
    }
  }
  ++s.version;
}

void drawBox(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour) {
  int ax, ay, bx, by;
  if (!ready(s) || !toPixel(x1, ax) || !toPixel(y1, ay) || !toPixel(x2, bx) || !toPixel(y2, by))
    return;
  const int left = std::max(std::min(ax, bx), 0);
  const int right = std::min(std::max(ax, bx), Screen::WIDTH - 1);
  const int top = std::max(std::min(ay, by), 0);
  const int bottom = std::min(std::max(ay, by), Screen::HEIGHT - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) plot(s, x, y, colour);
  ++s.version;
}

void drawCircle(Screen& s, Single x, Single y, Single radius, int colour) {
  int cx, cy;
  if (!ready(s) || !toPixel(x, cx) || !toPixel(y, cy) || !std::isfinite(radius)) return;
  const double rx = std::fabs(static_cast<double>(radius));
  const double ry = rx * ASPECT;
  // The outline of the ellipse with half axes rx and ry, sampled once per
  // column and once per row so that it has no gaps; symmetric about the
  // centre in both directions.
  const int wide = roundToWhole32(rx);
  const int tall = roundToWhole32(ry);
  const auto plotMirrored = [&](int dx, int dy) {
    plot(s, cx + dx, cy + dy, colour);
    plot(s, cx - dx, cy + dy, colour);
    plot(s, cx + dx, cy - dy, colour);
    plot(s, cx - dx, cy - dy, colour);
  };
  // How far the outline reaches on the other axis at `along` on this one.
  const auto across = [](double along, double axis, double other) {
    const double t = std::min(1.0, along / axis);
    return roundToWhole32(other * std::sqrt(1.0 - t * t));
  };
  if (wide == 0) {
    plot(s, cx, cy, colour);
  } else {
    for (int dx = 0; dx <= wide; ++dx) plotMirrored(dx, across(dx, rx, ry));
  }
  if (tall > 0) {
    for (int dy = 0; dy <= tall; ++dy) plotMirrored(across(dy, ry, rx), dy);
  }
  ++s.version;
}

int pixelAt(const Screen& s, int x, int y) {
  if (!ready(s) || x < 0 || y < 0 || x >= Screen::WIDTH || y >= Screen::HEIGHT) return -1;
  return s.pixels[static_cast<std::size_t>(y) * Screen::WIDTH + x];
}

void paintCell(Screen& s, int row, int column) {
  if (!ready(s) || row < 1 || row > Screen::ROWS || column < 1 || column > Screen::COLUMNS) return;
  const Cell& cell = s.rows[row - 1][column - 1];
  const auto& glyph = glyphRows(cell.code);
  // The glyph in the text colour on a black cell.
  const int left = (column - 1) * 8, top = (row - 1) * 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      plot(s, left + x, top + y, (glyph[y] & (0x80 >> x)) ? cell.colour : 0);
}

void scrollPixels(Screen& s) {
  if (!ready(s)) return;
  // Pixel rows 8 to 191 (text rows 2 to 24) move to 0 to 183; text row 24
  // (pixel rows 184 to 191) becomes black; row 25 stays.
  constexpr std::size_t ROW_BYTES = Screen::WIDTH * 8;
  auto first = s.pixels.begin();
  std::move(first + ROW_BYTES, first + Screen::SCROLL_ROWS * ROW_BYTES, first);
  std::fill(first + (Screen::SCROLL_ROWS - 1) * ROW_BYTES, first + Screen::SCROLL_ROWS * ROW_BYTES, 0);
}

void clearPixels(Screen& s) { std::fill(s.pixels.begin(), s.pixels.end(), 0); }

}  // namespace korvel
