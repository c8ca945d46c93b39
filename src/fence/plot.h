// The pass plot: the chart frame and the four marks of each crossing.
#pragma once

#include <string_view>

#include "fence/crossing.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// Draws the frame: the azimuth and elevation grid, the dB scale, the legend
// and the titles.
void drawPlotFrame(Pc& pc, Single observerLatitude, Single observerLongitude,
                   std::string_view objectName, std::string_view secondaryName);
// The four marks of a crossing at the observer's azimuth: the elevations
// from the observer and from the fence transmitter, the two signals; the
// object's name on the title row.
void plotCrossingMarks(Pc& pc, const Crossing& crossing);
// One line of text on row 24, below the legend, which the frame leaves free;
// written without a line end (that would scroll the chart), at most one
// row long. The cursor goes back where it was.
void plotNote(Pc& pc, std::string_view text);

}  // namespace korvel
