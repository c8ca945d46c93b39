// Drawing in the graphics mode of the screen model: lines, boxes and
// circles on the 640x200 framebuffer of 16 colours, which shares the
// console's 80x25 text grid of 8x8 cells.
#pragma once

#include <cstdlib>

#include "textio/numbers.h"
#include "textio/screen.h"

namespace korvel {

// The pixels of a line from (x0, y0) to (x1, y1), both ends included, in
// order, by Bresenham's rule: every line of both programs' pictures.
template <class Int, class Plot>
void forEachLinePixel(Int x0, Int y0, Int x1, Int y1, const Plot& plot) {
  const Int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const Int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  Int error = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const Int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Switches to the graphics mode; the screen is cleared.
void enterGraphicsMode(Screen& s);
// Line from (x1, y1) to (x2, y2); coordinates rounded half to even.
void drawLine(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour);
// Filled box between two corners.
void drawBox(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour);
// Circle outline; the vertical radius is scaled by the screen's aspect ratio.
void drawCircle(Screen& s, Single x, Single y, Single radius, int colour);

}  // namespace korvel
