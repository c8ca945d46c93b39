// Where things go in the Doppler picture: the offset from the carrier
// across, time upwards (newest at the top, as the waterfalls of the common
// SDR programs show it) or downwards, a long run split into parts of at
// most MAX_PART_ROWS rows, each a picture of its own; the colours, and the
// frame of axes and titles each part is drawn on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "passes/inputs/time_text.h"
#include "passes/picture/plot_canvas.h"

namespace korvel::passes {

// What a run's picture shows, known before the first window.
struct PlotFrame {
  std::string transmitter;  // "graves 143.050000 MHz"
  std::string observer;     // "Brussels 50.8000 N, 4.4000 E, 0 m"
  double start = 0, end = 0;
  double frequencyHz = 143.05e6;  // sets the offset span
  LocalZone clock = utcZone();    // the zone of the time labels
  bool timeDown = false;          // the old direction: time running down
  bool oneFile = false;           // never split (a picture on standard output)
  // The Doppler offsets (Hz) at the edges of the receiver's passband, shaded.
  std::optional<std::pair<double, double>> passband;
};

// The time a row stands for: a round step that keeps a short run (up to
// 2 hours) within a few thousand rows, and else 3 s, so that a window of
// 2 minutes is 40 rows tall; a picture that may not be split coarsens
// instead, to at most MAX_PART_ROWS rows.
constexpr double MAX_PART_ROWS = 14400;
constexpr double MIN_WINDOW_ROWS = 40;
constexpr double SHORT_WINDOW_SECONDS = 120;
double plotSecondsPerRow(const PlotFrame& frame);
// The parts of the picture: one unless the run needs more than
// MAX_PART_ROWS rows.
std::size_t plotParts(const PlotFrame& frame);
double plotPartSeconds(const PlotFrame& frame);

struct PlotLayout {
  long left = 0, top = 0;      // the plot area's top left pixel
  long width = 0, height = 0;  // the plot area, pixels
  long pictureWidth = 0, pictureHeight = 0;
  double start = 0, end = 0;  // the part's time range
  double secondsPerRow = 1;
  bool timeDown = false;
  double spanHz = 1000;     // the offset runs from -spanHz to +spanHz
  double tickHz = 500;      // between labelled ticks
  double gridSeconds = 60;  // between time gridlines, whole minutes
  long x(double dopplerHz) const;
  long y(double time) const;
};
PlotLayout plotLayoutOf(const PlotFrame& frame, std::size_t part = 0);

// The legend's place: rows of names under the title.
constexpr long LEGEND_TOP = 30, LEGEND_ROWS = 3, LEGEND_ROW_HEIGHT = 12;

// Colours: each object takes the family of its number, one of
// CURVE_FAMILIES hues, at one of CURVE_LEVELS brightnesses.
constexpr std::size_t CURVE_FAMILIES = 12;
constexpr std::size_t CURVE_LEVELS = 16;
std::uint8_t curveColour(std::size_t object, std::size_t level);
// The brightness of a signal estimate, over a fixed range of decibels.
std::size_t levelOfSignal(float signalDb);
// The family of a palette index, or none for the background, grid and text.
std::optional<std::size_t> curveFamilyOf(std::uint8_t index);
// The brightness of a palette index of a curve, 0 (dimmest) to CURVE_LEVELS - 1.
std::size_t curveLevelOf(std::uint8_t index);
std::uint8_t carrierColour();
// The plot area's own colours, under whatever is drawn on it.
std::uint8_t backgroundColour();
std::uint8_t gridColour();
std::uint8_t passbandColour();
std::uint8_t textColour();

// A blank part with its palette, axes, labels and title.
Canvas framedCanvas(const PlotFrame& frame, const PlotLayout& layout, std::size_t part,
                    std::size_t parts);

}  // namespace korvel::passes
