#include "textio/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "textio/framebuffer.h"

namespace korvel {

namespace {

// Vertical radius of a circle per unit of horizontal radius: 640x200 pixels
// fill a 4:3 picture, so a pixel is 2.4 times as tall as it is wide.
constexpr double ASPECT = 5.0 / 12.0;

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
  if (!hasFramebuffer(s) || !toPixel(x1, ax) || !toPixel(y1, ay) || !toPixel(x2, bx) ||
      !toPixel(y2, by))
    return;
  forEachLinePixel(ax, ay, bx, by, [&](int x, int y) { setPixel(s, x, y, colour); });
  ++s.version;
}

void drawBox(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour) {
  int ax, ay, bx, by;
  if (!hasFramebuffer(s) || !toPixel(x1, ax) || !toPixel(y1, ay) || !toPixel(x2, bx) ||
      !toPixel(y2, by))
    return;
  const int left = std::max(std::min(ax, bx), 0);
  const int right = std::min(std::max(ax, bx), Screen::WIDTH - 1);
  const int top = std::max(std::min(ay, by), 0);
  const int bottom = std::min(std::max(ay, by), Screen::HEIGHT - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) setPixel(s, x, y, colour);
  ++s.version;
}

void drawCircle(Screen& s, Single x, Single y, Single radius, int colour) {
  int cx, cy;
  if (!hasFramebuffer(s) || !toPixel(x, cx) || !toPixel(y, cy) || !std::isfinite(radius)) return;
  const double rx = std::fabs(static_cast<double>(radius));
  const double ry = rx * ASPECT;
  // The outline of the ellipse with half axes rx and ry, sampled once per
  // column and once per row so that it has no gaps; symmetric about the
  // centre in both directions.
  const int wide = roundToWhole32(rx);
  const int tall = roundToWhole32(ry);
  const auto plotMirrored = [&](int dx, int dy) {
    setPixel(s, cx + dx, cy + dy, colour);
    setPixel(s, cx - dx, cy + dy, colour);
    setPixel(s, cx + dx, cy - dy, colour);
    setPixel(s, cx - dx, cy - dy, colour);
  };
  // How far the outline reaches on the other axis at `along` on this one.
  const auto across = [](double along, double axis, double other) {
    const double t = std::min(1.0, along / axis);
    return roundToWhole32(other * std::sqrt(1.0 - t * t));
  };
  if (wide == 0) {
    setPixel(s, cx, cy, colour);
  } else {
    for (int dx = 0; dx <= wide; ++dx) plotMirrored(dx, across(dx, rx, ry));
  }
  if (tall > 0) {
    for (int dy = 0; dy <= tall; ++dy) plotMirrored(across(dy, ry, rx), dy);
  }
  ++s.version;
}

}  // namespace korvel
