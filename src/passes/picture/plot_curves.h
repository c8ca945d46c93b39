// From the windows and crossings of a run to the curves and marks of its
// Doppler picture.
#pragma once

#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/picture/doppler_plot.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

// The picture's frame: the transmitter, the observer and the time range.
DopplerPlot dopplerPlotFor(const SearchSetup& setup, const GeodeticSite& observer,
                           const std::string& observerName, double start, double end);

// Adds a curve for each window (sampled every row of the picture and at
// least 64 times, with its edges and peak) and a mark for each crossing, on up to `threads`
// threads.
void addWindows(DopplerPlot& plot, const std::vector<IlluminationWindow>& windows,
                const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                unsigned threads);
void addCrossings(DopplerPlot& plot, const std::vector<PassCrossing>& crossings,
                  const std::vector<TrackedObject>& objects);

}  // namespace korvel::passes
