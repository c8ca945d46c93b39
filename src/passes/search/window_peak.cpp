#include "passes/search/window_peak.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "passes/search/illinois_rates.h"

namespace korvel::passes {

namespace {

// The window is sampled at most this far apart, at least at both ends and
// their middle; the product's rate then changes sign at most once between
// two samples.
constexpr double SAMPLE_SPACING = 30;  // seconds
constexpr std::size_t MAX_SAMPLES = 48;
constexpr double TOLERANCE = 0.1;  // seconds
constexpr int MAX_STEPS = 60;

struct Point {
  double t = 0;
  bool ok = false;
  double product = 0;  // km^2
  double rate = 0;     // km^2/s
};

}  // namespace

std::optional<double> windowPeak(const StateFunction& stateAt, const SiteFrame& transmitter,
                                 const SiteFrame& observer, double start, double end) {
  const auto at = [&](double t) {
    Point p;
    p.t = t;
    const ObjectState s = stateAt(t);
    if (s.status != StateStatus::Ok) return p;
    const Look tx = lookFrom(transmitter, s.state);
    const Look obs = lookFrom(observer, s.state);
    p.ok = true;
    p.product = tx.range * obs.range;
    p.rate = tx.rangeRate * obs.range + tx.range * obs.rangeRate;
    return p;
  };
  const double length = std::max(0.0, end - start);
  const auto intervals = static_cast<std::size_t>(
      std::clamp(std::ceil(length / SAMPLE_SPACING), 2.0, static_cast<double>(MAX_SAMPLES)));
  std::vector<Point> points;
  points.reserve(intervals + 1);
  for (std::size_t i = 0; i <= intervals; ++i)
    points.push_back(at(i == intervals ? end
                                       : start + length * static_cast<double>(i) /
                                                     static_cast<double>(intervals)));

  std::optional<Point> best;
  const auto consider = [&](const Point& p) {
    if (p.ok && (!best || p.product < best->product)) best = p;
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    consider(points[i]);
    if (i == 0) continue;
    Point lo = points[i - 1], hi = points[i];
    if (!lo.ok || !hi.ok || !(lo.rate < 0 && hi.rate > 0)) continue;
    // A least product between the two: where the rate turns from falling
    // to rising, by regula falsi on the rate (Illinois, so that neither end
    // sticks), each step kept a little inside the bracket, and every other
    // step halving it, so that a nearly flat rate cannot stall it.
    IllinoisRates rates{lo.rate, hi.rate};
    for (int step = 0; step < MAX_STEPS && hi.t - lo.t > TOLERANCE; ++step) {
      double t = rates.guess(lo.t, hi.t);
      const double margin = 0.25 * TOLERANCE;
      t = step % 2 == 1 ? 0.5 * (lo.t + hi.t) : std::clamp(t, lo.t + margin, hi.t - margin);
      const Point m = at(t);
      if (!m.ok) break;
      if (m.rate < 0) {
        lo = m;
        rates.replaceLow(m.rate);
      } else {
        hi = m;
        rates.replaceHigh(m.rate);
      }
    }
    consider(lo);
    consider(hi);
  }
  if (!best) return std::nullopt;
  return best->t;
}

}  // namespace korvel::passes
