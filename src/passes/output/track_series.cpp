#include "passes/output/track_series.h"

#include <cmath>

namespace korvel::passes {

std::vector<double> trackTimes(double start, double end, double step) {
  std::vector<double> times;
  const double first = std::ceil(start * 10 - 1e-6) / 10;
  for (long k = 0;; ++k) {
    const double t = std::round((first + static_cast<double>(k) * step) * 10) / 10;
    if (t > end + 1e-6) break;
    times.push_back(t);
  }
  if (times.empty()) times.push_back(start);
  return times;
}

std::vector<TrackPoint> windowTrack(const TrackedObject& object, const SearchSetup& setup,
                                    const IlluminationWindow& window, double step) {
  std::vector<TrackPoint> points;
  PropagationScratch scratch;
  for (const double t : trackTimes(window.start, window.end, step)) {
    const ObjectState s = objectStateAt(object, t, scratch);
    if (s.status != StateStatus::Ok) continue;
    points.push_back({t, window.object, beamMoment(setup, object, s.state, t)});
  }
  return points;
}

TrackPoint crossingPoint(const PassCrossing& c) {
  TrackPoint p;
  p.time = c.time;
  p.object = c.object;
  p.moment.fromTransmitter = c.fromTransmitter;
  p.moment.fromObserver = c.fromObserver;
  p.moment.signalDb = c.signalDb;
  p.moment.dopplerHz = c.dopplerHz;
  return p;
}

}  // namespace korvel::passes
