// The Doppler picture of a run, to hold beside a receiver's waterfall: the
// offset from the carrier across, time running down, every window a curve
// in its own colour, brighter where the signal estimate is stronger, and
// each crossing of a plane's beams a mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "textio/devices/png_writer.h"

namespace korvel::passes {

struct PlotPoint {
  double time = 0;       // UTC seconds from 1970
  double dopplerHz = 0;  // offset from the carrier
  float signalDb = 0;
  bool lit = true;  // false where the beam steps leave the object dark
};

// One window: its points in time order, and its peak (where its name goes).
struct PlotCurve {
  std::string name;
  std::vector<PlotPoint> points;
  PlotPoint peak;
};

// One crossing of a plane's beams.
struct PlotMark {
  std::string name;
  PlotPoint point;
};

struct DopplerPlot {
  std::string transmitter;  // "graves 143.050000 MHz"
  std::string observer;     // "50.8000 N, 4.4000 E, 0 m"
  double start = 0, end = 0;
  std::vector<PlotCurve> curves;
  std::vector<PlotMark> marks;
  // The Doppler offsets (Hz) at the edges of the receiver's passband.
  std::optional<std::pair<double, double>> passband;
};

// The time one row of the picture stands for: a round step that keeps the
// picture at most a few thousand rows tall.
double plotSecondsPerRow(double start, double end);

// Where things go in the picture.
struct PlotLayout {
  long left = 0, top = 0;      // the plot area's top left pixel
  long width = 0, height = 0;  // the plot area, pixels
  long pictureWidth = 0, pictureHeight = 0;
  double start = 0, secondsPerRow = 1;
  double spanHz = 1000;     // the offset runs from -spanHz to +spanHz
  double tickHz = 500;      // between labelled ticks
  double gridSeconds = 60;  // between time gridlines, whole minutes
  long x(double dopplerHz) const;
  long y(double time) const;
};
PlotLayout plotLayoutOf(const DopplerPlot& plot);

// Colours: each curve (and mark) takes the family of its number, one of
// CURVE_FAMILIES hues, at one of CURVE_LEVELS brightnesses.
constexpr std::size_t CURVE_FAMILIES = 12;
constexpr std::size_t CURVE_LEVELS = 16;
// The family of a palette index, or none for the background, grid and text.
std::optional<std::size_t> curveFamilyOf(std::uint8_t index);
// The brightness of a palette index of a curve, 0 (dimmest) to CURVE_LEVELS - 1.
std::size_t curveLevelOf(std::uint8_t index);
// The palette index of the carrier's line.
std::uint8_t carrierColour();

PaletteImage drawDopplerPlot(const DopplerPlot& plot);

}  // namespace korvel::passes
