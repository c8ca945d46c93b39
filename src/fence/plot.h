// The pass plot: the chart frame and the four marks of each crossing.
#pragma once

#include <string_view>

#include "textio/numbers.h"

namespace korvel {

struct Pc;

// Draws the frame; returns the elevationScale the marks use.
Single drawPlotFrame(Pc& pc, Single observerLatitude, Single observerLongitude,
                     std::string_view objectName, std::string_view secondaryName);
void plotCrossingMarks(Pc& pc, Single observerAzimuth, Single observerElevation,
                       Single fenceElevation, Single signalFence, Single signalSecondary,
                       std::string_view objectName, Single elevationScale);
// One line of text on row 24, below the legend, which the frame leaves free;
// written without a line end (that would scroll the chart), at most one
// row long. The cursor goes back where it was.
void plotNote(Pc& pc, std::string_view text);

}  // namespace korvel
