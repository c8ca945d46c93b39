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

using Point = WindowPeakWalker::Point;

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
  WindowPeakWalker walker(transmitter, observer, start, end);
  while (!walker.done()) walker.take(stateAt(walker.next()));
  return walker.peak();
}

WindowPeakWalker::WindowPeakWalker(const SiteFrame& transmitter, const SiteFrame& observer,
                                   const StateAt& start, const StateAt& end)
    : transmitter_(transmitter),
      observer_(observer),
      end_(end),
      start_(start.t),
      length_(std::max(0.0, end.t - start.t)) {
  intervals_ = static_cast<std::size_t>(
      std::clamp(std::ceil(length_ / SAMPLE_SPACING), 1.0, static_cast<double>(MAX_SAMPLES)));
  points_.reserve(intervals_ + 1);
  points_.push_back(measure(start.t, start.state));
  sampleNext();
}

void WindowPeakWalker::sampleNext() {
  if (points_.size() < intervals_) {
    const auto i = static_cast<double>(points_.size());
    want_ = start_ + length_ * i / static_cast<double>(intervals_);
    return;
  }
  points_.push_back(measure(end_.t, end_.state));
  sampling_ = false;
  nextBracket();
}

Point WindowPeakWalker::measure(double t, const EarthFixedState& s) const {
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
  const Range tx = rangeFrom(transmitter_, s, a), obs = rangeFrom(observer_, s, a);
  p.product = tx.value * obs.value;
  p.rate = tx.rate * obs.value + tx.value * obs.rate;
  p.curvature = tx.curvature * obs.value + 2 * tx.rate * obs.rate + tx.value * obs.curvature;
  return p;
}

void WindowPeakWalker::consider(const Point& p) {
  if (p.ok && (!best_ || p.product < best_->product)) best_ = p;
}

void WindowPeakWalker::take(const ObjectState& state) {
  Point p;
  p.t = want_;
  if (state.status == StateStatus::Ok) p = measure(want_, state.state);
  if (sampling_) {
    points_.push_back(p);
    return sampleNext();
  }
  if (!p.ok) return closeBracket();
  if (p.rate < 0) {
    lo_ = p;
    rates_.replaceLow(p.rate);
    lastLow_ = true;
  } else {
    hi_ = p;
    rates_.replaceHigh(p.rate);
    lastLow_ = false;
  }
  ++step_;
  aim();
}

// A least product between two samples: where the rate turns from falling
// to rising, by Newton's method on the rate from the latest sample, aimed
// a little past its estimate so that the next sample closes the bracket
// from the other side; regula falsi (Illinois) where Newton's estimate
// leaves the bracket, and every fourth step halving it.
void WindowPeakWalker::nextBracket() {
  for (; i_ < points_.size(); ++i_) {
    consider(points_[i_]);
    if (i_ == 0) continue;
    lo_ = points_[i_ - 1];
    hi_ = points_[i_];
    if (!lo_.ok || !hi_.ok || !(lo_.rate < 0 && hi_.rate > 0)) continue;
    rates_ = IllinoisRates{lo_.rate, hi_.rate};
    lastLow_ = std::fabs(lo_.rate) < std::fabs(hi_.rate);
    step_ = 0;
    return aim();
  }
  done_ = true;
}

void WindowPeakWalker::aim() {
  if (!(step_ < MAX_STEPS && hi_.t - lo_.t > TOLERANCE)) return closeBracket();
  const Point& last = lastLow_ ? lo_ : hi_;
  const double margin = 0.25 * TOLERANCE;
  double t = NAN;
  if (last.curvature > 0) {
    const double newton = last.t - last.rate / last.curvature;
    t = newton + 0.4 * TOLERANCE * (newton > last.t ? 1 : -1);
  }
  if (!(t > lo_.t + margin && t < hi_.t - margin)) t = rates_.guess(lo_.t, hi_.t);
  want_ = step_ % 4 == 3 ? 0.5 * (lo_.t + hi_.t) : std::clamp(t, lo_.t + margin, hi_.t - margin);
}

void WindowPeakWalker::closeBracket() {
  consider(lo_);
  consider(hi_);
  ++i_;
  nextBracket();
}

std::optional<StateAt> WindowPeakWalker::peak() const {
  if (!best_) return std::nullopt;
  return StateAt{best_->t, best_->state};
}

}  // namespace korvel::passes
