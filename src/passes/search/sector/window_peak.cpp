#include "passes/search/sector/window_peak.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "passes/search/common/illinois_rates.h"

namespace korvel::passes {

namespace {

// The window is sampled at most this far apart, and at both ends; the
// product's rate then changes sign at most once between two samples.
constexpr double SAMPLE_SPACING = 60;  // seconds
constexpr std::size_t MAX_SAMPLES = 48;
constexpr double TOLERANCE = 0.1;  // seconds
constexpr int MAX_STEPS = 60;
// For the product's curvature: the Earth-fixed acceleration of a body in
// the centre's field alone, which the rest of the forces change by a
// thousandth; Newton's steps need no more.
constexpr double MU = 398600.8;         // km^3/s^2
constexpr double OMEGA = 7.2921159e-5;  // rad/s

struct Point {
  double t = 0;
  bool ok = false;
  EarthFixedState state{};
  double product = 0;    // km^2
  double rate = 0;       // km^2/s
  double curvature = 0;  // km^2/s^2, near enough for Newton's method
};

// A range's value, rate and second derivative from a site.
struct Range {
  double value = 0, rate = 0, curvature = 0;
};

Range rangeFrom(const SiteFrame& site, const EarthFixedState& s, const Vector3& acceleration) {
  const Vector3 d = s.position - site.position;
  Range r;
  r.value = norm(d);
  if (!(r.value > 0)) return r;
  r.rate = dot(d, s.velocity) / r.value;
  r.curvature = (dot(s.velocity, s.velocity) - r.rate * r.rate + dot(d, acceleration)) / r.value;
  return r;
}

}  // namespace

std::optional<StateAt> windowPeak(const StateFunction& stateAt, const SiteFrame& transmitter,
                                  const SiteFrame& observer, const StateAt& start,
                                  const StateAt& end) {
  const auto measure = [&](double t, const EarthFixedState& s) {
    Point p;
    p.t = t;
    p.ok = true;
    p.state = s;
    const Vector3& x = s.position;
    const Vector3& v = s.velocity;
    const double r = norm(x);
    const double pull = r > 0 ? -MU / (r * r * r) : 0;
    const Vector3 a = {pull * x[0] + 2 * OMEGA * v[1] + OMEGA * OMEGA * x[0],
                       pull * x[1] - 2 * OMEGA * v[0] + OMEGA * OMEGA * x[1], pull * x[2]};
    const Range tx = rangeFrom(transmitter, s, a), obs = rangeFrom(observer, s, a);
    p.product = tx.value * obs.value;
    p.rate = tx.rate * obs.value + tx.value * obs.rate;
    p.curvature = tx.curvature * obs.value + 2 * tx.rate * obs.rate + tx.value * obs.curvature;
    return p;
  };
  const auto at = [&](double t) {
    const ObjectState s = stateAt(t);
    if (s.status != StateStatus::Ok) {
      Point p;
      p.t = t;
      return p;
    }
    return measure(t, s.state);
  };
  const double length = std::max(0.0, end.t - start.t);
  const auto intervals = static_cast<std::size_t>(
      std::clamp(std::ceil(length / SAMPLE_SPACING), 1.0, static_cast<double>(MAX_SAMPLES)));
  std::vector<Point> points;
  points.reserve(intervals + 1);
  points.push_back(measure(start.t, start.state));
  for (std::size_t i = 1; i < intervals; ++i)
    points.push_back(
        at(start.t + length * static_cast<double>(i) / static_cast<double>(intervals)));
  points.push_back(measure(end.t, end.state));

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
    // to rising, by Newton's method on the rate from the latest sample,
    // aimed a little past its estimate so that the next sample closes the
    // bracket from the other side; regula falsi (Illinois) where Newton's
    // estimate leaves the bracket, and every fourth step halving it.
    IllinoisRates rates{lo.rate, hi.rate};
    const Point* last = std::fabs(lo.rate) < std::fabs(hi.rate) ? &lo : &hi;
    const double margin = 0.25 * TOLERANCE;
    for (int step = 0; step < MAX_STEPS && hi.t - lo.t > TOLERANCE; ++step) {
      double t = NAN;
      if (last->curvature > 0) {
        const double newton = last->t - last->rate / last->curvature;
        t = newton + 0.4 * TOLERANCE * (newton > last->t ? 1 : -1);
      }
      if (!(t > lo.t + margin && t < hi.t - margin)) t = rates.guess(lo.t, hi.t);
      t = step % 4 == 3 ? 0.5 * (lo.t + hi.t) : std::clamp(t, lo.t + margin, hi.t - margin);
      const Point m = at(t);
      if (!m.ok) break;
      if (m.rate < 0) {
        lo = m;
        rates.replaceLow(m.rate);
        last = &lo;
      } else {
        hi = m;
        rates.replaceHigh(m.rate);
        last = &hi;
      }
    }
    consider(lo);
    consider(hi);
  }
  if (!best) return std::nullopt;
  return StateAt{best->t, best->state};
}

}  // namespace korvel::passes
