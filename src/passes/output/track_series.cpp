/*
 * Lays a grid of moments over a window and evaluates the beam at each one. trackTimeCount and
 * trackTime work from the same start, end and step, so a caller can split a long window into index
 * ranges and pass each to windowTrack without building the whole list. A crossing skips the grid
 * and becomes a single point.
 */
#include "passes/output/track_series.h"

#include <algorithm>
#include <cmath>

namespace korvel::passes {

namespace {

double firstTenth(double start) { return std::ceil(start * 10 - 1e-6) / 10; }

// Moment k on the tenths from the first one.
double tenthMoment(double first, double step, std::size_t k) {
  // Counting from the first moment keeps rounding errors from adding up. A step off the tenths
  // gives uneven gaps: 0.25 from 0 gives 0, 0.3, 0.5, 0.8.
  return std::round((first + static_cast<double>(k) * step) * 10) / 10;
}

bool past(double t, double end) { return t > end + 1e-6; }

}  // namespace

// The step must be above zero. From 0 to 1 by 0.25 the estimate is 4, and the second loop raises
// it to 5 because the moment at 1.0 still counts.
std::size_t trackTimeCount(double start, double end, double step) {
  const double first = firstTenth(start);
  // An estimate, then the exact count of the moments up to the end.
  const double estimate = std::floor((end - first) / step);
  std::size_t k = estimate > 0 ? static_cast<std::size_t>(estimate) : 0;
  while (k > 0 && past(tenthMoment(first, step, k - 1), end)) --k;
  while (!past(tenthMoment(first, step, k), end)) ++k;
  return std::max<std::size_t>(k, 1);
}

double trackTime(double start, double end, double step, std::size_t k) {
  const double first = firstTenth(start);
  // From 5.02 to 5.07 the first tenth, 5.1, is already past the end, so the single counted moment
  // is 5.02 itself.
  if (k == 0 && past(tenthMoment(first, step, 0), end)) return start;
  return tenthMoment(first, step, k);
}

std::vector<double> trackTimes(double start, double end, double step) {
  const std::size_t count = trackTimeCount(start, end, step);
  std::vector<double> times(count);
  for (std::size_t k = 0; k < count; ++k) times[k] = trackTime(start, end, step, k);
  return times;
}

std::vector<TrackPoint> windowTrack(const TrackedObject& object, const SearchSetup& setup,
                                    const IlluminationWindow& window, double step, std::size_t from,
                                    std::size_t to) {
  std::vector<TrackPoint> points;
  points.reserve(to - from);
  PropagationScratch scratch;
  for (std::size_t k = from; k < to; ++k) {
    const double t = trackTime(window.start, window.end, step, k);
    const ObjectState s = objectStateAt(object, t, *setup.earth, scratch);
    // A skipped moment makes the result shorter than to - from, so rows must be numbered by the
    // points returned, not by k.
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
