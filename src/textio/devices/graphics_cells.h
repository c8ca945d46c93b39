// Character graphics of the graphics screen for a text terminal: each 8x8
// cell of pixels as one Unicode braille character in one colour.
#pragma once

#include "textio/devices/cell_view.h"
#include "textio/screen.h"

namespace korvel {

// The view of a graphics cell without text (row, column 1-based): character
// graphics of its 8x8 pixels, in the colour that matters most there (a
// mark's colour over the white axis and labels, those over the grey grid;
// the commonest within a rank).
ViewCell graphicsViewCell(const Screen& screen, int row, int column);

}  // namespace korvel
