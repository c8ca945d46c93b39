#include "passes/picture/doppler_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "geo/calendar.h"
#include "passes/picture/plot_canvas.h"

namespace korvel::passes {

namespace {

constexpr long LEFT = 56, TOP = 56, RIGHT = 24, BOTTOM = 16;
constexpr long PLOT_WIDTH = 960;
constexpr double MAX_ROWS = 2400;
constexpr double MIN_SPAN_HZ = 1000;
constexpr long MIN_GRID_ROWS = 40;
constexpr long MARK_SIZE = 3;

// Fixed colours, then the curve families from FIRST_CURVE on.
enum : std::uint8_t { BACKGROUND, GRID, TEXT, CARRIER, FRAME, PASSBAND, FIRST_CURVE = 16 };
constexpr std::array<std::uint32_t, 6> FIXED = {0x101418, 0x2C343C, 0xC8C8C8,
                                                0xE8E8E8, 0x687078, 0x1C2A22};
constexpr std::array<std::uint32_t, CURVE_FAMILIES> HUES = {
    0xFF5050, 0x50C8FF, 0x60FF60, 0xFFD040, 0xFF60FF, 0x40FFD0,
    0xFF9030, 0x9080FF, 0xC0FF40, 0xFF80A0, 0x40A0FF, 0xE0E080,
};

constexpr double ROW_STEPS[] = {0.1, 0.2, 0.25, 0.5, 1,   2,    5,    10,   15,    20,    30,
                                60,  120, 300,  600, 900, 1800, 3600, 7200, 14400, 43200, 86400};
constexpr double GRID_MINUTES[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880, 10080};
constexpr double TICK_STEPS[] = {100,  200,   250,   500,   1000,  2000,  2500,
                                 5000, 10000, 20000, 25000, 50000, 100000};

std::uint32_t scaled(std::uint32_t rgb, double factor) {
  const auto part = [&](int shift) {
    return static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 0xFF) * factor)) << shift;
  };
  return part(16) | part(8) | part(0);
}

std::vector<std::uint32_t> palette() {
  std::vector<std::uint32_t> colours(FIRST_CURVE, FIXED[0]);
  std::copy(FIXED.begin(), FIXED.end(), colours.begin());
  for (const std::uint32_t hue : HUES)
    for (std::size_t level = 0; level < CURVE_LEVELS; ++level)
      colours.push_back(scaled(hue, 0.35 + 0.65 * static_cast<double>(level) / (CURVE_LEVELS - 1)));
  return colours;
}

std::uint8_t curveColour(std::size_t curve, std::size_t level) {
  return static_cast<std::uint8_t>(FIRST_CURVE + (curve % CURVE_FAMILIES) * CURVE_LEVELS + level);
}

// Signal estimates mapped to brightness over the run's own range.
struct Brightness {
  float low = 0, high = 0;
  std::size_t levelOf(float signal) const {
    if (!(high > low)) return CURVE_LEVELS - 1;
    const double share = (static_cast<double>(signal) - low) / (high - low);
    return static_cast<std::size_t>(
        std::lround(std::clamp(share, 0.0, 1.0) * static_cast<double>(CURVE_LEVELS - 1)));
  }
};

Brightness brightnessOf(const DopplerPlot& plot) {
  Brightness b;
  bool first = true;
  const auto take = [&](float s) {
    b.low = first ? s : std::min(b.low, s);
    b.high = first ? s : std::max(b.high, s);
    first = false;
  };
  for (const PlotCurve& c : plot.curves)
    for (const PlotPoint& p : c.points) take(p.signalDb);
  for (const PlotMark& m : plot.marks) take(m.point.signalDb);
  return b;
}

std::string utcLabel(double t, bool date) {
  const auto seconds = static_cast<std::time_t>(std::llround(t));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  if (date) {
    std::snprintf(text, sizeof text, "%02d-%02d", parts.tm_mon + 1, parts.tm_mday);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  }
  return text;
}

std::string utcText(double t) {
  const auto seconds = static_cast<std::time_t>(std::llround(t));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::string hertzLabel(double hz) {
  char text[32];
  std::snprintf(text, sizeof text, hz > 0 ? "+%.0f" : "%.0f", hz);
  return text;
}

// Labels keep out of each other's way: one that would overlap another is
// left out.
struct LabelPlaces {
  struct Box {
    long x0, y0, x1, y1;
  };
  std::vector<Box> taken;
  bool take(long x0, long y0, long x1, long y1) {
    for (const Box& b : taken)
      if (x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1) return false;
    taken.push_back({x0, y0, x1, y1});
    return true;
  }
};

void label(Canvas& c, LabelPlaces& places, const PlotLayout& l, long x, long y,
           const std::string& name, std::uint8_t colour) {
  if (name.empty()) return;
  const long width = textWidth(name);
  long left = x + 6;
  if (left + width > l.left + l.width) left = x - 6 - width;
  const long top = y - GLYPH_SIZE / 2;
  if (places.take(left - 1, top - 1, left + width, top + GLYPH_SIZE))
    drawText(c, left, top, name, colour);
}

void drawAxes(Canvas& c, const DopplerPlot& plot, const PlotLayout& l) {
  const long bottom = l.top + l.height - 1, right = l.left + l.width - 1;
  // The offsets the receiver's filter lets through, shaded under the rest.
  if (plot.passband) {
    const long a =
        std::clamp(l.x(std::min(plot.passband->first, plot.passband->second)), l.left, right);
    const long b =
        std::clamp(l.x(std::max(plot.passband->first, plot.passband->second)), l.left, right);
    if (b > a) fillBox(c, a, l.top, b, bottom, PASSBAND);
  }
  // Time: gridlines at round minutes, labelled in UTC (the date at midnight).
  const double first = std::ceil(l.start / l.gridSeconds) * l.gridSeconds;
  for (double t = first; t <= plot.end; t += l.gridSeconds) {
    const long y = l.y(t);
    drawLine(c, l.left, y, right, y, GRID);
    const bool midnight = std::fmod(t, SECONDS_PER_DAY) == 0;
    const std::string text = utcLabel(t, midnight);
    drawText(c, l.left - 6 - textWidth(text), y - GLYPH_SIZE / 2, text, TEXT);
  }
  // Offset: labelled ticks across the top, the carrier a thin line at 0 Hz.
  for (double hz = -l.spanHz; hz <= l.spanHz + 0.5; hz += l.tickHz) {
    const long x = l.x(hz);
    drawLine(c, x, l.top, x, bottom, GRID);
    drawLine(c, x, l.top - 4, x, l.top - 1, FRAME);
    const std::string text = hertzLabel(std::fabs(hz) < 0.5 ? 0 : hz);
    drawText(c, x - textWidth(text) / 2, l.top - 6 - GLYPH_SIZE, text, TEXT);
  }
  drawLine(c, l.x(0), l.top, l.x(0), bottom, CARRIER);
  drawLine(c, l.left - 1, l.top - 1, right + 1, l.top - 1, FRAME);
  drawLine(c, l.left - 1, bottom + 1, right + 1, bottom + 1, FRAME);
  drawLine(c, l.left - 1, l.top - 1, l.left - 1, bottom + 1, FRAME);
  drawLine(c, right + 1, l.top - 1, right + 1, bottom + 1, FRAME);

  const std::string title = "Doppler of " + plot.transmitter + " heard at " + plot.observer + ", " +
                            utcText(plot.start) + " to " + utcText(plot.end) + " UTC";
  drawText(c, 8, 6, title, TEXT);
  drawText(c, 8, 18,
           "Offset from the carrier in Hz across, UTC downwards; brighter is a stronger echo",
           TEXT);
}

}  // namespace

double plotSecondsPerRow(double start, double end) {
  const double length = std::max(end - start, 1.0);
  for (const double step : ROW_STEPS)
    if (length / step <= MAX_ROWS) return step;
  return ROW_STEPS[std::size(ROW_STEPS) - 1] * std::ceil(length / MAX_ROWS / SECONDS_PER_DAY);
}

long PlotLayout::x(double dopplerHz) const {
  const double share = (dopplerHz + spanHz) / (2 * spanHz);
  return left + std::lround(share * static_cast<double>(width - 1));
}

long PlotLayout::y(double time) const { return top + std::lround((time - start) / secondsPerRow); }

PlotLayout plotLayoutOf(const DopplerPlot& plot) {
  PlotLayout l;
  l.left = LEFT;
  l.top = TOP;
  l.width = PLOT_WIDTH;
  l.start = plot.start;
  l.secondsPerRow = plotSecondsPerRow(plot.start, plot.end);
  l.height = std::lround(std::max(plot.end - plot.start, 0.0) / l.secondsPerRow) + 1;
  l.pictureWidth = LEFT + PLOT_WIDTH + RIGHT;
  l.pictureHeight = TOP + l.height + BOTTOM;
  double widest = MIN_SPAN_HZ;
  for (const PlotCurve& c : plot.curves)
    for (const PlotPoint& p : c.points) widest = std::max(widest, std::fabs(p.dopplerHz));
  for (const PlotMark& m : plot.marks) widest = std::max(widest, std::fabs(m.point.dopplerHz));
  for (const double step : TICK_STEPS) {
    l.tickHz = step;
    if (widest / step <= 5) break;
  }
  l.spanHz = std::ceil(widest * 1.02 / l.tickHz) * l.tickHz;
  for (const double minutes : GRID_MINUTES) {
    l.gridSeconds = minutes * 60;
    if (l.gridSeconds / l.secondsPerRow >= MIN_GRID_ROWS) break;
  }
  return l;
}

std::optional<std::size_t> curveFamilyOf(std::uint8_t index) {
  if (index < FIRST_CURVE || index >= FIRST_CURVE + CURVE_FAMILIES * CURVE_LEVELS)
    return std::nullopt;
  return (index - FIRST_CURVE) / CURVE_LEVELS;
}

std::size_t curveLevelOf(std::uint8_t index) {
  return index < FIRST_CURVE ? 0 : (index - FIRST_CURVE) % CURVE_LEVELS;
}

std::uint8_t carrierColour() { return CARRIER; }

PaletteImage drawDopplerPlot(const DopplerPlot& plot) {
  const PlotLayout l = plotLayoutOf(plot);
  Canvas c = blankCanvas(static_cast<unsigned>(l.pictureWidth),
                         static_cast<unsigned>(l.pictureHeight), BACKGROUND);
  c.image.palette = palette();
  drawAxes(c, plot, l);
  const Brightness brightness = brightnessOf(plot);

  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const std::vector<PlotPoint>& points = plot.curves[k].points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PlotPoint& p = points[i];
      const PlotPoint& q = i == 0 ? p : points[i - 1];
      // Where the beam steps leave it dark, faint: the dimmest colour of
      // its family, one pixel wide; so a stepped trace looks dashed.
      if (!p.lit) {
        drawLine(c, l.x(q.dopplerHz), l.y(q.time), l.x(p.dopplerHz), l.y(p.time),
                 curveColour(k, 0));
        continue;
      }
      const std::uint8_t colour = curveColour(k, brightness.levelOf(p.signalDb));
      // Two pixels wide, so that a steep curve still shows.
      drawLine(c, l.x(q.dopplerHz), l.y(q.time), l.x(p.dopplerHz), l.y(p.time), colour);
      drawLine(c, l.x(q.dopplerHz) + 1, l.y(q.time), l.x(p.dopplerHz) + 1, l.y(p.time), colour);
    }
  }
  for (std::size_t k = 0; k < plot.marks.size(); ++k) {
    const PlotPoint& p = plot.marks[k].point;
    const std::uint8_t colour = curveColour(k, brightness.levelOf(p.signalDb));
    const long x = l.x(p.dopplerHz), y = l.y(p.time);
    drawLine(c, x - MARK_SIZE, y - MARK_SIZE, x + MARK_SIZE, y + MARK_SIZE, colour);
    drawLine(c, x - MARK_SIZE, y + MARK_SIZE, x + MARK_SIZE, y - MARK_SIZE, colour);
  }
  // Names last, each beside its peak in its curve's brightest colour.
  LabelPlaces places;
  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const PlotPoint& peak = plot.curves[k].peak;
    label(c, places, l, l.x(peak.dopplerHz) + 1, l.y(peak.time), plot.curves[k].name,
          curveColour(k, CURVE_LEVELS - 1));
  }
  for (std::size_t k = 0; k < plot.marks.size(); ++k) {
    const PlotPoint& p = plot.marks[k].point;
    label(c, places, l, l.x(p.dopplerHz) + MARK_SIZE, l.y(p.time), plot.marks[k].name,
          curveColour(k, CURVE_LEVELS - 1));
  }
  return std::move(c.image);
}

}  // namespace korvel::passes
