/*
 * Draws curves and marks straight into the pixels of the time parts they fall in. A part is opened
 * by the first thing drawn into it, and stays in a map until finishUpTo passes its end, places the
 * names and legend, hands the image to the sink and frees it. Parts are finished in order and not
 * reopened: what comes later for a finished part is skipped. So callers must add all that belongs
 * to a part before they finish it.
 */
#include "passes/picture/doppler_plot.h"

#include <algorithm>
#include <cmath>

namespace korvel::passes {

namespace {

constexpr long MARK_SIZE = 3;
constexpr long SWATCH = 8;

// Where a name may go about its point: right, left, then ever further
// above and below on either side.
constexpr long NUDGES[] = {0, -10, 10, -20, 20, -30, 30, -45, 45};

// True when the box holds nothing but background, grid and carrier: no
// curve, mark or name crosses it.
bool clear(const Canvas& c, const PlotLayout& l, long x0, long y0, long x1, long y1) {
  // The corners are part of the box. One that leaves the plot area counts as not clear, which also
  // keeps the pixel index below in range.
  if (x0 < l.left || y0 < l.top || x1 >= l.left + l.width || y1 >= l.top + l.height) return false;
  for (long y = y0; y <= y1; ++y)
    for (long x = x0; x <= x1; ++x) {
      const std::uint8_t p =
          c.image.pixels[static_cast<std::size_t>(y) * c.image.width + static_cast<std::size_t>(x)];
      // Names are drawn in curve colours, so a name already placed blocks the next one just as a
      // curve does.
      if (curveFamilyOf(p) || p == textColour()) return false;
    }
  return true;
}

}  // namespace

// The argument is moved away first, so the other two read the member. This needs frame_ declared
// before them in the class.
DopplerPicture::DopplerPicture(PlotFrame frame)
    : frame_(std::move(frame)), parts_(plotParts(frame_)), partSeconds_(plotPartSeconds(frame_)) {}

// The reference stays good while other parts are opened, as a std::map does not move its elements;
// it ends when finishUpTo erases the part.
DopplerPicture::Part& DopplerPicture::part(std::size_t index) {
  auto found = open_.find(index);
  if (found != open_.end()) return found->second;
  Part p;
  p.layout = plotLayoutOf(frame_, index);
  p.canvas = framedCanvas(frame_, p.layout, index, parts_);
  return open_.emplace(index, std::move(p)).first->second;
}

void DopplerPicture::note(Part& p, std::size_t object, const std::string& name) {
  if (p.inLegend.insert(object).second) p.legend.emplace_back(object, name);
}

void DopplerPicture::addCurve(std::size_t object, const std::string& name,
                              std::span<const PlotPoint> points, const PlotPoint* peak) {
  if (points.empty()) return;
  const auto partOf = [&](double t) {
    // With parts of 43200 s, a time 50000 s after the start gives part 1. The clamp puts the very
    // end of the run into the last part instead of one past it.
    const double share = std::floor((t - frame_.start) / partSeconds_);
    return static_cast<std::size_t>(std::clamp(share, 0.0, static_cast<double>(parts_ - 1)));
  };
  // A curve that crosses a boundary is drawn into each part it touches.
  for (std::size_t index = partOf(points.front().time); index <= partOf(points.back().time);
       ++index) {
    if (index < finished_) continue;
    Part& p = part(index);
    const PlotLayout& l = p.layout;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PlotPoint& a = points[i];
      // The first point is joined to itself, so a curve of a single point still leaves a dot.
      const PlotPoint& b = i == 0 ? a : points[i - 1];
      // One row of slack on either side, so that a line crossing the edge of the part is drawn up
      // to it.
      if (std::max(a.time, b.time) < l.start - l.secondsPerRow ||
          std::min(a.time, b.time) > l.end + l.secondsPerRow)
        continue;
      // Where the beam steps leave it dark, faint: the dimmest colour of
      // its family, one pixel wide; so a stepped trace looks dashed.
      if (!a.lit) {
        drawLine(p.canvas, l.x(b.dopplerHz), l.y(b.time), l.x(a.dopplerHz), l.y(a.time),
                 curveColour(object, 0));
        continue;
      }
      // A segment takes its colour from its later point, as it does for being lit.
      const std::uint8_t colour = curveColour(object, levelOfSignal(a.signalDb));
      // Two pixels wide, so that a steep curve still shows.
      for (long dx = 0; dx <= 1; ++dx)
        drawLine(p.canvas, l.x(b.dopplerHz) + dx, l.y(b.time), l.x(a.dopplerHz) + dx, l.y(a.time),
                 colour);
    }
    note(p, object, name);
    // The name goes into the one part that holds the peak, while the legend names the object in
    // all parts it touches.
    if (peak && index == partOf(peak->time))
      p.labels.push_back({object, name, l.x(peak->dopplerHz) + 1, l.y(peak->time)});
  }
}

void DopplerPicture::addMark(std::size_t object, const std::string& name, const PlotPoint& point) {
  const double share = std::floor((point.time - frame_.start) / partSeconds_);
  const auto index =
      static_cast<std::size_t>(std::clamp(share, 0.0, static_cast<double>(parts_ - 1)));
  if (index < finished_) return;
  Part& p = part(index);
  const PlotLayout& l = p.layout;
  const std::uint8_t colour = curveColour(object, levelOfSignal(point.signalDb));
  const long x = l.x(point.dopplerHz), y = l.y(point.time);
  // Two diagonals from -3 to +3 about the point: a cross 7 pixels wide.
  drawLine(p.canvas, x - MARK_SIZE, y - MARK_SIZE, x + MARK_SIZE, y + MARK_SIZE, colour);
  drawLine(p.canvas, x - MARK_SIZE, y + MARK_SIZE, x + MARK_SIZE, y - MARK_SIZE, colour);
  note(p, object, name);
  p.labels.push_back({object, name, x + MARK_SIZE, y});
}

// Runs once for a part, after all its curves and marks, because the places for names are found by
// looking at the pixels.
void DopplerPicture::finish(Part& p) {
  Canvas& c = p.canvas;
  const PlotLayout& l = p.layout;
  // Names beside their points, where no curve, mark or other name is; a
  // name with no such place is left to the legend.
  for (const Label& label : p.labels) {
    const long width = textWidth(label.name);
    bool placed = false;
    for (const long dy : NUDGES) {
      for (const long left : {label.x + 6, label.x - 7 - width}) {
        const long top = label.y + dy - GLYPH_SIZE / 2;
        // The box is 2 pixels larger than the text on each side, so names do not touch their
        // neighbours.
        if (!clear(c, l, left - 2, top - 2, left + width + 1, top + GLYPH_SIZE + 1)) continue;
        drawText(c, left, top, label.name, curveColour(label.object, CURVE_LEVELS - 1));
        placed = true;
        break;
      }
      if (placed) break;
    }
  }
  // The legend: each object's colour and name, as many as the rows hold.
  long x = 8, row = 0;
  for (std::size_t i = 0; i < p.legend.size() && row < LEGEND_ROWS; ++i) {
    const auto& [object, name] = p.legend[i];
    const long width = SWATCH + 4 + textWidth(name) + 16;
    // The names before i are drawn already: with 12 names and i at 9, it reads "and 3 more".
    const std::string more = "and " + std::to_string(p.legend.size() - i) + " more";
    const bool lastRow = row + 1 == LEGEND_ROWS;
    // The last row also keeps room for the "more" text, so it still fits when the next name does
    // not.
    if (x + width + (lastRow ? textWidth(more) : 0) > l.pictureWidth - 8) {
      if (lastRow) {
        drawText(c, x, LEGEND_TOP + row * LEGEND_ROW_HEIGHT, more, textColour());
        break;
      }
      ++row;
      x = 8;
    }
    const long y = LEGEND_TOP + row * LEGEND_ROW_HEIGHT;
    fillBox(c, x, y, x + SWATCH - 1, y + SWATCH - 1, curveColour(object, CURVE_LEVELS - 1));
    drawText(c, x + SWATCH + 4, y, name, curveColour(object, CURVE_LEVELS - 1));
    x += width;
  }
}

bool DopplerPicture::finishUpTo(double time, const PartSink& sink) {
  while (finished_ < parts_) {
    const double partEnd = finished_ + 1 == parts_
                               ? frame_.end
                               : frame_.start + static_cast<double>(finished_ + 1) * partSeconds_;
    // With parts of 43200 s, a time 50000 s after the start finishes the first part and leaves the
    // second open. From the run's end on, no part is left, whatever the rounding of partEnd.
    if (partEnd > time && time < frame_.end) return true;
    Part& p = part(finished_);
    finish(p);
    // The image lives in the open part, so the sink must be done with it before the erase. A
    // refused part counts as finished too and is not offered again.
    const bool taken = sink(finished_, p.canvas.image);
    open_.erase(finished_);
    ++finished_;
    if (!taken) return false;
  }
  return true;
}

}  // namespace korvel::passes
