// The Doppler picture of a run, to hold beside a receiver's waterfall:
// every window a curve in its object's colour, brighter where the signal
// estimate is stronger, each crossing of a plane's beams a mark, names
// beside them and a legend. Curves are drawn into the pixels as they come;
// the picture keeps only its pixels and the names still to place, so its
// memory depends on its size, not on the run. A long run is drawn in parts
// (see plot_layout.h), each finished and handed on once the run is past it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "passes/picture/plot_layout.h"
#include "textio/devices/png_writer.h"

namespace korvel::passes {

struct PlotPoint {
  double time = 0;       // UTC seconds from 1970
  double dopplerHz = 0;  // offset from the carrier
  float signalDb = 0;
  bool lit = true;  // false where the beam steps leave the object dark
};

// Takes a finished part (numbered from 0); false stops the run.
using PartSink = std::function<bool(std::size_t part, const PaletteImage& image)>;

class DopplerPicture {
 public:
  explicit DopplerPicture(PlotFrame frame);

  const PlotFrame& frame() const { return frame_; }
  std::size_t parts() const { return parts_; }
  double partSeconds() const { return partSeconds_; }
  // The parts drawn into and not yet finished: what the picture holds.
  std::size_t openParts() const { return open_.size(); }

  // A window of object number `object`, or a piece of it: its points in
  // time order, and the point its name goes beside (none when the piece
  // does not hold it).
  void addCurve(std::size_t object, const std::string& name, std::span<const PlotPoint> points,
                const PlotPoint* peak);
  // The Doppler offsets (Hz) at the edges of the receiver's passband,
  // shaded under the curves of every part drawn from now on.
  void setPassband(std::pair<double, double> offsets) { frame_.passband = offsets; }
  // A crossing of a plane's beams.
  void addMark(std::size_t object, const std::string& name, const PlotPoint& point);

  // Finishes the parts that end by `time` (all with `time` at the run's
  // end or later): names placed, legend drawn, handed to `sink`, freed.
  bool finishUpTo(double time, const PartSink& sink);

 private:
  struct Label {
    std::size_t object;
    std::string name;
    long x, y;
  };
  struct Part {
    PlotLayout layout;
    Canvas canvas;
    std::vector<Label> labels;
    std::vector<std::pair<std::size_t, std::string>> legend;  // in order of first drawing
    std::unordered_set<std::size_t> inLegend;
  };
  Part& part(std::size_t index);
  void note(Part& p, std::size_t object, const std::string& name);
  void finish(Part& p);

  PlotFrame frame_;
  std::size_t parts_;
  double partSeconds_;
  std::size_t finished_ = 0;          // the parts before this one are handed on
  std::map<std::size_t, Part> open_;  // parts drawn into and not yet finished
};

// The palette index families and levels of a picture are in plot_layout.h.

}  // namespace korvel::passes
