// From the windows and crossings of a run to the curves and marks of its
// Doppler picture.
#pragma once

#include <span>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/picture/doppler_plot.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

// The picture's frame: the transmitter, the observer and the time range.
PlotFrame dopplerPlotFor(const SearchSetup& setup, const GeodeticSite& observer,
                         const std::string& observerName, double start, double end);

// Draws the windows of a run as the search finds them, each sampled every
// row of the picture and at least 64 times, with its edges and peak, on up
// to `threads` threads. A window is drawn only a part of the picture ahead
// of the search; what goes on beyond (an object high in the sector for
// days) is kept as the window alone and drawn as the search moves on, so
// no more than a few parts of the picture are ever open.
class WindowCurves {
 public:
  // The windows found up to `searchedTo`; at the run's end every window is
  // drawn whole.
  void add(DopplerPicture& picture, std::span<const IlluminationWindow> windows,
           const std::vector<TrackedObject>& objects, const SearchSetup& setup, unsigned threads,
           double searchedTo);

 private:
  struct Piece {
    IlluminationWindow window;
    double from;  // drawn up to here
  };
  std::vector<Piece> pending_;
};

void addCrossings(DopplerPicture& picture, std::span<const PassCrossing> crossings,
                  const std::vector<TrackedObject>& objects);

}  // namespace korvel::passes
