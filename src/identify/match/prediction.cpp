/*
 * Predicts when objects are lit and heard, and the Doppler curve of each such window. The element
 * files are read and objects selected, a search over the requested span yields windows and brief
 * crossings, and both become PredictedWindow entries sorted by start. The curves are sampled at
 * curveStep, and dopplerAt recomputes that step from the window's ends to read them back, so the
 * two must keep using the same function.
 */
#include "identify/match/prediction.h"

#include <algorithm>
#include <cmath>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/search/lane_search.h"
#include "passes/search/parallel_for.h"
#include "passes/search/parallel_search.h"

namespace korvel::identify {

double curveStep(double start, double end) {
  return std::max(CURVE_STEP, (end - start) / CURVE_POINTS);
}

double PredictedWindow::dopplerAt(double t) const {
  const double step = curveStep(start, end);
  if (dopplerHz.empty()) return 0;
  // Times outside the window take the value at its nearer end.
  const double x = std::clamp((t - start) / step, 0.0, static_cast<double>(dopplerHz.size() - 1));
  const auto i = static_cast<std::size_t>(x);
  if (i + 1 >= dopplerHz.size()) return dopplerHz.back();
  // The last step is shorter: it ends at the window's end.
  const double span = i + 2 == dopplerHz.size()
                          ? std::max(1e-6, (end - start) / step - static_cast<double>(i))
                          : 1.0;
  const double share = std::min(1.0, (x - static_cast<double>(i)) / span);
  return dopplerHz[i] + share * (dopplerHz[i + 1] - dopplerHz[i]);
}

passes::Result<std::vector<PredictedWindow>> predictWindows(const PredictionRequest& request,
                                                            const passes::NoteSink& note) {
  const passes::PropagatorChoice propagator = passes::propagatorFromEnvironment();
  if (!propagator.error.empty()) return passes::Failure{propagator.error};
  std::vector<std::string> names = request.elementFiles;
  if (names.empty()) {
    const passes::Result<std::vector<std::string>> found = passes::defaultElementFiles(".");
    if (!found) return passes::Failure{found.message()};
    names = *found;
  }
  const passes::Result<passes::ElementFiles> files =
      passes::readElementFiles(names, note, request.threads);
  if (!files) return passes::Failure{files.message()};
  const passes::Selection selection = passes::selectObjects(
      files->records, {}, std::nullopt, 0.5 * (request.start + request.end), request.threads);
  for (const std::string& n : selection.notes) note(n);
  std::vector<PredictedWindow> windows;
  const auto& objects = selection.objects;
  passes::SearchSetup setup =
      passes::makeSearchSetup(request.transmitter, request.observer, request.minimumElevation);
  setup.propagator = propagator.path;
  passes::SearchState state = passes::searchStateFor(objects.size(), request.start);
  passes::SearchProgress progress;
  const passes::SearchResult result =
      passes::searchObjects(objects, state, setup, request.start, request.end, request.end + 86400,
                            request.threads, progress, {});

  const auto nameOf = [&](std::size_t i, PredictedWindow& w) {
    w.catalog = objects[i].catalog;
    w.name = objects[i].name;
  };
  windows.resize(result.windows.size());
  // The vector has its full size beforehand and each task fills only its own entry with its own
  // scratch, so no lock is needed.
  passes::parallelFor(result.windows.size(), request.threads, [&](std::size_t i) {
    const passes::IlluminationWindow& iw = result.windows[i];
    PredictedWindow& w = windows[i];
    w.start = iw.start;
    w.end = iw.end;
    nameOf(iw.object, w);
    passes::PropagationScratch scratch;
    double last = 0;
    const double step = curveStep(iw.start, iw.end);
    // The step is cut to land exactly on the end, and the exit test follows the push, so the end
    // is sampled too. A failed state repeats the last good shift, or 0 at the start, because
    // skipping a sample would move all later ones in time.
    for (double t = iw.start;; t = std::min(t + step, iw.end)) {
      const passes::ObjectState s =
          passes::objectStateAt(objects[iw.object], t, *setup.earth, scratch);
      if (s.status == passes::StateStatus::Ok)
        last = static_cast<double>(passes::beamMoment(setup, s.state).dopplerHz);
      w.dopplerHz.push_back(static_cast<float>(last));
      if (t >= iw.end) break;
    }
  });
  for (const passes::PassCrossing& c : result.crossings) {
    PredictedWindow w;
    w.start = c.time - 1;
    w.end = c.time + 1;
    nameOf(c.object, w);
    // Equal samples make the interpolation constant, whatever the step.
    w.dopplerHz = {static_cast<float>(c.dopplerHz), static_cast<float>(c.dopplerHz),
                   static_cast<float>(c.dopplerHz)};
    windows.push_back(std::move(w));
  }
  // The matcher opens windows in sequence and stops at the first that starts later, so the
  // crossings appended at the back must be merged in by time.
  std::stable_sort(
      windows.begin(), windows.end(),
      [](const PredictedWindow& a, const PredictedWindow& b) { return a.start < b.start; });
  return windows;
}

}  // namespace korvel::identify
