/*
 * Turns a run's time range and carrier frequency into the scale of its Doppler picture, and draws
 * the empty frame that curves go on. The seconds per row come first: they set how long a part
 * lasts, which sets the number of parts and the range and height of each. The layout then maps
 * offsets and times to pixels, for the frame here as for anything drawn later. Curve colours are
 * palette indices worked out by arithmetic, so the palette's order and the index functions must
 * change together.
 */
#include "passes/picture/plot_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geo/calendar.h"

namespace korvel::passes {

namespace {

constexpr long LEFT = 56, RIGHT = 24, BOTTOM = 16;
// The 26 pixels under the legend hold the offset labels and tick marks.
constexpr long TOP = LEGEND_TOP + LEGEND_ROWS * LEGEND_ROW_HEIGHT + 26;
constexpr long PLOT_WIDTH = 960;
constexpr double SHORT_RUN_ROWS = 2400;
constexpr double MIN_SPAN_HZ = 1000;
// The fastest a transmitter, an object and an observer close on each
// other: twice the speed of a low orbit. It sets the offset span before
// any window is known.
constexpr double MAX_CLOSING_SPEED = 2 * 7900;  // m/s
constexpr double LIGHT_SPEED = 299792458;
constexpr long MIN_GRID_ROWS = 40;
// From the faintest echo of a small object far away to the space station
// overhead of a strong transmitter.
constexpr float LOW_DB = -130, HIGH_DB = -10;

// Palette indices: the first six follow the order of FIXED, and curves take 16 to 207 (12 hues of
// 16 levels), which still fits a byte.
enum : std::uint8_t { BACKGROUND, GRID, TEXT, CARRIER, FRAME, PASSBAND, FIRST_CURVE = 16 };
constexpr std::array<std::uint32_t, 6> FIXED = {0x101418, 0x2C343C, 0xC8C8C8,
                                                0xE8E8E8, 0x687078, 0x1C2A22};
constexpr std::array<std::uint32_t, CURVE_FAMILIES> HUES = {
    0xFF5050, 0x50C8FF, 0x60FF60, 0xFFD040, 0xFF60FF, 0x40FFD0,
    0xFF9030, 0x9080FF, 0xC0FF40, 0xFF80A0, 0x40A0FF, 0xE0E080,
};

constexpr double ROW_STEPS[] = {0.1, 0.2, 0.25, 0.5, 1,   2,    3,    5,    10,    15,    20,   30,
                                60,  120, 300,  600, 900, 1800, 3600, 7200, 14400, 43200, 86400};
constexpr double GRID_MINUTES[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880, 10080};
constexpr double TICK_STEPS[] = {100,  200,   250,   500,   1000,  2000,  2500,
                                 5000, 10000, 20000, 25000, 50000, 100000};

// Scales each channel on its own; a factor above 1 could carry into the next channel.
std::uint32_t scaled(std::uint32_t rgb, double factor) {
  const auto part = [&](int shift) {
    return static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 0xFF) * factor)) << shift;
  };
  return part(16) | part(8) | part(0);
}

std::vector<std::uint32_t> palette() {
  // Indices between the fixed colours and FIRST_CURVE are filled with the background, so the first
  // hue lands exactly on FIRST_CURVE.
  std::vector<std::uint32_t> colours(FIRST_CURVE, FIXED[0]);
  std::copy(FIXED.begin(), FIXED.end(), colours.begin());
  for (const std::uint32_t hue : HUES)
    for (std::size_t level = 0; level < CURVE_LEVELS; ++level)
      colours.push_back(scaled(hue, 0.35 + 0.65 * static_cast<double>(level) / (CURVE_LEVELS - 1)));
  return colours;
}

// The smallest listed step that fits `length` into `rows`: an hour in 2400 rows takes 2 s, as 1 s
// would need 3600. Past the list it is a whole number of days.
double finestStep(double length, double rows) {
  for (const double step : ROW_STEPS)
    if (length / step <= rows) return step;
  return ROW_STEPS[std::size(ROW_STEPS) - 1] * std::ceil(length / rows / SECONDS_PER_DAY);
}

// "20:00" in the frame's zone, or "06-26" at its midnight.
std::string timeLabel(double t, const LocalZone& clock) {
  // Rounded first, so that a time a hair under the minute is not labelled with the minute before.
  const std::string local =
      localTableTime(std::round(t), clock).dateTime;  // "2006-06-26 20:00:00.0"
  if (local.compare(11, 5, "00:00") == 0) return local.substr(5, 5);
  return local.substr(11, 5);
}

std::string zoneName(double t, const LocalZone& clock) { return localTableTime(t, clock).zone; }

std::string hertzLabel(double hz) {
  char text[32];
  std::snprintf(text, sizeof text, hz > 0 ? "+%.0f" : "%.0f", hz);
  return text;
}

}  // namespace

// Two hours fit 2400 rows at 3 s, and longer runs stay at 3 s because of the minimum. With oneFile
// a day coarsens to 10 s, since 5 s would need 17280 rows.
double plotSecondsPerRow(const PlotFrame& f) {
  const double length = std::max(f.end - f.start, 1.0);
  const double shortStep = finestStep(length, SHORT_RUN_ROWS);
  const double step = std::min(shortStep, SHORT_WINDOW_SECONDS / MIN_WINDOW_ROWS);
  return f.oneFile ? std::max(step, finestStep(length, MAX_PART_ROWS)) : step;
}

// At 3 s a row a part lasts 43200 s, or 12 hours, so a run of 48 hours makes 4 parts.
double plotPartSeconds(const PlotFrame& f) {
  return f.oneFile ? std::max(f.end - f.start, 1.0) : MAX_PART_ROWS * plotSecondsPerRow(f);
}

std::size_t plotParts(const PlotFrame& f) {
  const double length = std::max(f.end - f.start, 1.0);
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(length / plotPartSeconds(f))));
}

// -spanHz falls on the first column and +spanHz on the last. Offsets beyond the span give columns
// outside the plot area, so callers clamp or clip.
long PlotLayout::x(double dopplerHz) const {
  const double share = (dopplerHz + spanHz) / (2 * spanHz);
  return left + std::lround(share * static_cast<double>(width - 1));
}

// With time upwards the part's end is the top row. Times outside the part give rows outside the
// plot area.
long PlotLayout::y(double time) const {
  const double rows = (timeDown ? time - start : end - time) / secondsPerRow;
  return top + std::lround(rows);
}

PlotLayout plotLayoutOf(const PlotFrame& f, std::size_t part) {
  PlotLayout l;
  l.left = LEFT;
  l.top = TOP;
  l.width = PLOT_WIDTH;
  l.secondsPerRow = plotSecondsPerRow(f);
  l.timeDown = f.timeDown;
  const double partSeconds = plotPartSeconds(f);
  l.start = f.start + static_cast<double>(part) * partSeconds;
  l.end = std::min(f.end, l.start + partSeconds);
  // Adding the length back to the start may round to just short of the end, so a single part takes
  // the run's end itself.
  if (plotParts(f) == 1) l.end = f.end;
  // One row more than the steps, as both the start and the end have a row.
  l.height = std::lround(std::max(l.end - l.start, 0.0) / l.secondsPerRow) + 1;
  l.pictureWidth = LEFT + PLOT_WIDTH + RIGHT;
  l.pictureHeight = TOP + l.height + BOTTOM;
  const double widest = std::max(MIN_SPAN_HZ, f.frequencyHz * MAX_CLOSING_SPEED / LIGHT_SPEED);
  // At 143.05 MHz the widest offset is about 7539 Hz: steps of 1000 would need over 5 a side, so
  // ticks are 2000 Hz apart and the span rounds up to 8000. If no step is coarse enough, the last
  // one stays.
  for (const double step : TICK_STEPS) {
    l.tickHz = step;
    if (widest / step <= 5) break;
  }
  l.spanHz = std::ceil(widest / l.tickHz) * l.tickHz;
  // At 3 s a row, 1 minute is only 20 rows, so lines come every 2 minutes, 40 rows apart.
  for (const double minutes : GRID_MINUTES) {
    l.gridSeconds = minutes * 60;
    if (l.gridSeconds / l.secondsPerRow >= MIN_GRID_ROWS) break;
  }
  return l;
}

// Objects 12 apart share a hue. Object 13 at level 15 gets 16 + 1 * 16 + 15 = 47, which
// curveFamilyOf and curveLevelOf turn back into 1 and 15.
std::uint8_t curveColour(std::size_t object, std::size_t level) {
  return static_cast<std::uint8_t>(FIRST_CURVE + (object % CURVE_FAMILIES) * CURVE_LEVELS +
                                   std::min(level, CURVE_LEVELS - 1));
}

// The 120 dB range spreads over 15 steps of 8 dB; signals outside it take the dimmest or brightest
// level.
std::size_t levelOfSignal(float signalDb) {
  const double share = (static_cast<double>(signalDb) - LOW_DB) / (HIGH_DB - LOW_DB);
  return static_cast<std::size_t>(
      std::lround(std::clamp(share, 0.0, 1.0) * static_cast<double>(CURVE_LEVELS - 1)));
}

std::optional<std::size_t> curveFamilyOf(std::uint8_t index) {
  if (index < FIRST_CURVE || index >= FIRST_CURVE + CURVE_FAMILIES * CURVE_LEVELS)
    return std::nullopt;
  return (index - FIRST_CURVE) / CURVE_LEVELS;
}

// Fixed colours also give 0, so only curveFamilyOf tells them from a dim curve.
std::size_t curveLevelOf(std::uint8_t index) {
  return index < FIRST_CURVE ? 0 : (index - FIRST_CURVE) % CURVE_LEVELS;
}

std::uint8_t backgroundColour() { return BACKGROUND; }

std::uint8_t gridColour() { return GRID; }

std::uint8_t carrierColour() { return CARRIER; }
std::uint8_t passbandColour() { return PASSBAND; }
std::uint8_t textColour() { return TEXT; }

// Later drawing covers earlier, so the order matters: shading, gridlines, then the carrier over
// the tick line at 0 Hz. The border lies one pixel outside the plot area and hides no data.
Canvas framedCanvas(const PlotFrame& f, const PlotLayout& l, std::size_t part, std::size_t parts) {
  Canvas c = blankCanvas(static_cast<unsigned>(l.pictureWidth),
                         static_cast<unsigned>(l.pictureHeight), BACKGROUND);
  c.image.palette = palette();
  const long bottom = l.top + l.height - 1, right = l.left + l.width - 1;
  // The offsets the receiver's filter lets through, shaded under the rest.
  if (f.passband) {
    const long a = std::clamp(l.x(std::min(f.passband->first, f.passband->second)), l.left, right);
    const long b = std::clamp(l.x(std::max(f.passband->first, f.passband->second)), l.left, right);
    // A passband wholly off one side clamps to a single column, and nothing is shaded.
    if (b > a) fillBox(c, a, l.top, b, bottom, PASSBAND);
  }
  // Time: gridlines at round minutes of the zone shown, labelled.
  const long offset = f.clock.spans.empty() ? 0 : localOffsetAt(l.start, f.clock);
  // Rounded up in local time, then shifted back: with lines every 2 hours and a start at 20:30
  // local, the first is at 22:00 local.
  const double first =
      std::ceil((l.start + static_cast<double>(offset)) / l.gridSeconds) * l.gridSeconds -
      static_cast<double>(offset);
  for (double t = first; t <= l.end; t += l.gridSeconds) {
    const long y = l.y(t);
    drawLine(c, l.left, y, right, y, GRID);
    const std::string text = timeLabel(t, f.clock);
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

  const std::string zone = zoneName(l.start, f.clock);
  const auto when = [&](double t) {
    // Nineteen characters keep the date and time and drop the tenths.
    return localTableTime(std::round(t), f.clock).dateTime.substr(0, 19);
  };
  std::string title = "Doppler of " + f.transmitter + " heard at " + f.observer + ", " +
                      when(l.start) + " to " + when(l.end) + " " + zone;
  if (parts > 1)
    title += " (part " + std::to_string(part + 1) + " of " + std::to_string(parts) + ")";
  drawText(c, 8, 6, title, TEXT);
  drawText(c, 8, 18,
           "Offset from the carrier in Hz across, " + zone +
               (f.timeDown ? " downwards (newest at the bottom)" : " upwards (newest at the top)") +
               "; brighter is a stronger echo",
           TEXT);
  return c;
}

}  // namespace korvel::passes
