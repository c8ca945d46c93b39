/*
 * Names the picture's files and feeds it one chunk of search results. The naming is shared by the
 * check before the run, the sink and the closing note, so all three agree for the same number of
 * parts. The drawing goes part by part, finishing each before it moves on, which keeps few parts
 * in memory.
 */
#include "passes/picture/picture_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// "12 hours", "3 s".
std::string hoursText(double seconds) {
  char text[48];
  if (seconds >= 3600) {
    // %g drops trailing zeros: 5400 s gives "1.5 hours".
    std::snprintf(text, sizeof text, "%g hour%s", seconds / 3600, seconds == 3600 ? "" : "s");
  } else {
    std::snprintf(text, sizeof text, "%g s", seconds);
  }
  return text;
}

}  // namespace

// The last four characters are taken as the extension: "run.png" in 3 parts starts with
// "run-1.png". A split name must have at least four.
std::string pictureName(const std::string& plotFile, std::size_t part, std::size_t parts) {
  if (parts <= 1) return plotFile;
  const std::string stem = plotFile.substr(0, plotFile.size() - 4);
  return stem + "-" + std::to_string(part + 1) + plotFile.substr(plotFile.size() - 4);
}

std::string splitNote(const DopplerPicture& picture, const std::string& plotFile) {
  const std::size_t parts = picture.parts();
  return "the picture is split into " + std::to_string(parts) + " files of " +
         hoursText(picture.partSeconds()) + " each, " + printable(pictureName(plotFile, 0, parts)) +
         " to " + printable(pictureName(plotFile, parts - 1, parts)) + " (" +
         hoursText(plotSecondsPerRow(picture.frame())) +
         " a row keeps a 2-minute window 40 rows tall)";
}

// Windows must be in order of start and crossings in order of time, as each step takes the next
// run of both.
bool drawSearched(DopplerPicture& picture, WindowCurves& curves, const SearchResult& result,
                  const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                  unsigned threads, double from, double to, const PartSink& sink) {
  const std::span<const IlluminationWindow> windows = result.windows;
  const std::span<const PassCrossing> crossings = result.crossings;
  const double start = picture.frame().start, length = picture.partSeconds();
  std::size_t w = 0, c = 0;
  // The first boundary after `from`: with parts of 43200 s and `from` at 50000 s, k is 2 and the
  // step ends at 86400 s or at `to`.
  for (auto k = static_cast<std::size_t>(std::floor((from - start) / length)) + 1;; ++k) {
    const double upTo = std::min(to, start + static_cast<double>(k) * length);
    const std::size_t w0 = w, c0 = c;
    while (w < windows.size() && windows[w].start < upTo) ++w;
    while (c < crossings.size() && crossings[c].time < upTo) ++c;
    // The last step takes all that is left, even what starts at `to` itself.
    if (upTo >= to) w = windows.size(), c = crossings.size();
    curves.add(picture, windows.subspan(w0, w - w0), objects, setup, threads, upTo);
    addCrossings(picture, crossings.subspan(c0, c - c0), objects);
    // After both additions, since a finished part takes no more drawing.
    if (!picture.finishUpTo(upTo, sink)) return false;
    if (upTo >= to) return true;
  }
}

}  // namespace korvel::passes
