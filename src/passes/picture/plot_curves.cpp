#include "passes/picture/plot_curves.h"

#include <algorithm>
#include <cstdio>

#include "passes/output/output_formats.h"
#include "passes/output/track_series.h"
#include "passes/search/parallel_for.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

constexpr double POINTS_PER_WINDOW = 64;
constexpr double LONG_WINDOW = 7200, LONG_WINDOW_STEP = 60;  // seconds
// Windows sampled at once: bounds the points held, whatever the run.
constexpr std::size_t WINDOWS_PER_BATCH = 512;

PlotPoint pointOf(double t, const BeamMoment& m) {
  return {t, static_cast<double>(m.dopplerHz), m.signalDb};
}

std::string nameOf(const TrackedObject& object) {
  return printable(object.name.empty() ? object.catalog : object.name);
}

struct Curve {
  std::vector<PlotPoint> points;
  PlotPoint peak;
  bool hasPeak = false;
};

}  // namespace

PlotFrame dopplerPlotFor(const SearchSetup& setup, const GeodeticSite& observer,
                         const std::string& observerName, double start, double end) {
  PlotFrame frame;
  char frequency[48];
  std::snprintf(frequency, sizeof frequency, " %.6f MHz", setup.transmitter.frequencyHz / 1e6);
  frame.transmitter = printable(setup.transmitter.name) + frequency;
  frame.observer = (observerName.empty() ? "" : printable(observerName) + " ") + siteText(observer);
  frame.start = start;
  frame.end = end;
  frame.frequencyHz = setup.transmitter.frequencyHz;
  return frame;
}

void WindowCurves::add(DopplerPicture& picture, std::span<const IlluminationWindow> windows,
                       const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                       unsigned threads, double searchedTo) {
  const PlotFrame& frame = picture.frame();
  const double rowStep = plotSecondsPerRow(frame);
  // Drawn as far as one part beyond the search, all of it at the end.
  const double limit = searchedTo >= frame.end ? frame.end : searchedTo + picture.partSeconds();
  std::vector<Piece> pieces = std::move(pending_);
  pending_.clear();
  for (const IlluminationWindow& w : windows) pieces.push_back({w, w.start});
  std::vector<Curve> curves;
  for (std::size_t first = 0; first < pieces.size(); first += WINDOWS_PER_BATCH) {
    const std::size_t count = std::min(WINDOWS_PER_BATCH, pieces.size() - first);
    curves.assign(count, {});
    parallelFor(count, threads, [&](std::size_t i) {
      const IlluminationWindow& w = pieces[first + i].window;
      const double from = pieces[first + i].from, to = std::min(w.end, limit);
      const TrackedObject& object = objects[w.object];
      Curve& curve = curves[i];
      // Every row, and at least a curve's worth of points however few rows
      // the window takes: its Doppler may sweep kilohertz within one row. A
      // window of hours (an object far out) changes slowly: a point a
      // minute, joined by lines.
      const double length = w.end - w.start;
      const double step = length > LONG_WINDOW
                              ? std::max(rowStep, LONG_WINDOW_STEP)
                              : std::min(rowStep, std::max(0.1, length / POINTS_PER_WINDOW));
      std::vector<double> times = trackTimes(from, to, step);
      times.push_back(from);
      times.push_back(to);
      if (w.peak >= from && w.peak <= to) times.push_back(w.peak);
      std::sort(times.begin(), times.end());
      PropagationScratch scratch;
      for (const double t : times) {
        const ObjectState s = objectStateAt(object, t, *setup.earth, scratch);
        if (s.status != StateStatus::Ok) continue;
        const BeamMoment m = beamMoment(setup, object, s.state, t);
        PlotPoint p = pointOf(t, m);
        // Lit at some moment of the picture's row it is drawn in: a row
        // longer than a turn of the steps is lit throughout.
        if (setup.transmitter.steps)
          p.lit = litNear(*setup.transmitter.steps, m.fromTransmitter.azimuth, t, 0.5 * rowStep);
        curve.points.push_back(p);
        if (t == w.peak) curve.peak = p, curve.hasPeak = true;
      }
    });
    for (std::size_t i = 0; i < count; ++i) {
      const Piece& piece = pieces[first + i];
      const std::size_t object = piece.window.object;
      picture.addCurve(object, nameOf(objects[object]), curves[i].points,
                       curves[i].hasPeak ? &curves[i].peak : nullptr);
      if (piece.window.end > limit) pending_.push_back({piece.window, limit});
    }
  }
}

void addCrossings(DopplerPicture& picture, std::span<const PassCrossing> crossings,
                  const std::vector<TrackedObject>& objects) {
  for (const PassCrossing& c : crossings)
    picture.addMark(c.object, nameOf(objects[c.object]),
                    {c.time, static_cast<double>(c.dopplerHz), c.signalDb});
}

}  // namespace korvel::passes
