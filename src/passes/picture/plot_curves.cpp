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

PlotPoint pointOf(double t, const BeamMoment& m) {
  return {t, static_cast<double>(m.dopplerHz), m.signalDb};
}

}  // namespace

DopplerPlot dopplerPlotFor(const SearchSetup& setup, const GeodeticSite& observer,
                           const std::string& observerName, double start, double end) {
  DopplerPlot plot;
  char frequency[48];
  std::snprintf(frequency, sizeof frequency, " %.6f MHz", setup.transmitter.frequencyHz / 1e6);
  plot.transmitter = printable(setup.transmitter.name) + frequency;
  plot.observer = (observerName.empty() ? "" : printable(observerName) + " ") + siteText(observer);
  plot.start = start;
  plot.end = end;
  return plot;
}

void addWindows(DopplerPlot& plot, const std::vector<IlluminationWindow>& windows,
                const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                unsigned threads) {
  const double rowStep = plotSecondsPerRow(plot.start, plot.end);
  std::vector<PlotCurve> curves(windows.size());
  parallelFor(windows.size(), threads, [&](std::size_t i) {
    const IlluminationWindow& w = windows[i];
    const TrackedObject& object = objects[w.object];
    PlotCurve& curve = curves[i];
    curve.name = printable(object.name.empty() ? object.catalog : object.name);
    // Every row, and at least a curve's worth of points however few rows
    // the window takes: its Doppler may sweep kilohertz within one row.
    const double step = std::min(rowStep, std::max(0.1, (w.end - w.start) / POINTS_PER_WINDOW));
    std::vector<double> times = trackTimes(w.start, w.end, step);
    times.push_back(w.start);
    times.push_back(w.end);
    times.push_back(w.peak);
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
      if (t == w.peak) curve.peak = p;
    }
  });
  for (PlotCurve& c : curves)
    if (!c.points.empty()) plot.curves.push_back(std::move(c));
}

void addCrossings(DopplerPlot& plot, const std::vector<PassCrossing>& crossings,
                  const std::vector<TrackedObject>& objects) {
  for (const PassCrossing& c : crossings) {
    const TrackedObject& object = objects[c.object];
    plot.marks.push_back({printable(object.name.empty() ? object.catalog : object.name),
                          {c.time, static_cast<double>(c.dopplerHz), c.signalDb}});
  }
}

}  // namespace korvel::passes
