// Drawing in the graphics mode of the screen model: lines, boxes and
// circles on the 640x200 framebuffer of 16 colours, which shares the
// console's 80x25 text grid of 8x8 cells.
#pragma once

#include "textio/numbers.h"
#include "textio/screen.h"

namespace korvel {

// Switches to the graphics mode; the screen is cleared.
void enterGraphicsMode(Screen& s);
// Line from (x1, y1) to (x2, y2); coordinates rounded half to even.
void drawLine(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour);
// Filled box between two corners.
void drawBox(Screen& s, Single x1, Single y1, Single x2, Single y2, int colour);
// Circle outline; the vertical radius is scaled by the screen's aspect ratio.
void drawCircle(Screen& s, Single x, Single y, Single radius, int colour);

}  // namespace korvel
