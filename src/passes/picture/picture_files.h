// The picture of a run as files: the name of each part, the note that
// names them, and the search's findings drawn a part at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_curves.h"
#include "passes/search/parallel_search.h"

namespace korvel::passes {

// The file of a part: "graves.png" alone, or "graves-1.png", "graves-2.png",
// ... when the picture is split (the name ends in ".png" in any case).
std::string pictureName(const std::string& plotFile, std::size_t part, std::size_t parts);

// "the picture is split into 4 files of 12 hours each, graves-1.png to
// graves-4.png (...)", for a picture of more than one part.
std::string splitNote(const DopplerPicture& picture, const std::string& plotFile);

// Draws what a part of the search (from `from` to `to`) found, a part of
// the picture at a time in time order, finishing each part the search is
// past: however long the search part, only a few parts of the picture are
// open at once. The search gives its windows and crossings in time order.
// False when a finished part cannot be taken.
bool drawSearched(DopplerPicture& picture, WindowCurves& curves, const SearchResult& result,
                  const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                  unsigned threads, double from, double to, const PartSink& sink);

}  // namespace korvel::passes
