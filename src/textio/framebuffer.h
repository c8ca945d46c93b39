// The framebuffer of the graphics mode: 640x200 colour indices that the
// text grid's cells are painted into with the font, and that scroll with
// the text area. It only reads the screen's state and writes pixels; the
// screen model calls it, never the other way round.
#pragma once

#include "textio/screen.h"

namespace korvel {

// The screen is in graphics mode with a whole framebuffer.
bool hasFramebuffer(const Screen& s);
// Sets one pixel to a colour 0..15; nothing outside the screen.
void setPixel(Screen& s, int x, int y, int colour);
// Colour of one pixel, or -1 outside the screen (tests and views).
int pixelAt(const Screen& s, int x, int y);

// Paints a text cell's glyph in its colour on black.
void paintCell(Screen& s, int row, int column);
// Moves the pixels of text rows 2 to 24 up by 8 lines; row 24 becomes black.
void scrollPixels(Screen& s);
// Every pixel black.
void clearPixels(Screen& s);

}  // namespace korvel
