// The peak of an illumination window: the moment of the strongest signal
// estimate, where the product of the object's ranges from the transmitter
// and from the observer is least.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "geo/geodesy.h"
#include "passes/search/common/illinois_rates.h"
#include "passes/search/common/search_types.h"

namespace korvel::passes {

// A moment with the object's state there (the model's own velocity).
struct StateAt {
  double t = 0;  // UTC seconds
  EarthFixedState state{};
};

// The moment in [start.t, end.t] at which the product of the two ranges is
// least, to a tenth of a second, with the state there; empty when the model
// gives no state there. The states at both ends are the window's own.
std::optional<StateAt> windowPeak(const StateFunction& stateAt, const SiteFrame& transmitter,
                                  const SiteFrame& observer, const StateAt& start,
                                  const StateAt& end);

// The same search as a walk fed states: it says the moment whose state it
// needs at next and takes it, so a driver can propagate many objects'
// peak searches together. The sites must outlive it.
class WindowPeakWalker {
 public:
  WindowPeakWalker(const SiteFrame& transmitter, const SiteFrame& observer, const StateAt& start,
                   const StateAt& end);
  bool done() const { return done_; }
  // The moment (UTC seconds) whose state the search needs next; not done.
  double next() const { return want_; }
  void take(const ObjectState& state);
  // What windowPeak gives; once done.
  std::optional<StateAt> peak() const;

  struct Point {
    double t = 0;
    bool ok = false;
    EarthFixedState state{};
    double product = 0;    // km^2
    double rate = 0;       // km^2/s
    double curvature = 0;  // km^2/s^2, near enough for Newton's method
  };

 private:
  Point measure(double t, const EarthFixedState& s) const;
  void consider(const Point& p);
  // The next sample inside the window, or the end's.
  void sampleNext();
  // The next bracket with a least product in it, from point i_ on.
  void nextBracket();
  // The next moment of the bracket's refinement, or the bracket closed.
  void aim();
  void closeBracket();

  const SiteFrame& transmitter_;
  const SiteFrame& observer_;
  StateAt end_;
  double start_ = 0, length_ = 0;
  std::size_t intervals_ = 1;
  std::vector<Point> points_;
  std::optional<Point> best_;
  bool sampling_ = true, done_ = false;
  std::size_t i_ = 0;  // the bracket's later point
  Point lo_, hi_;
  IllinoisRates rates_;
  bool lastLow_ = false;  // the latest sample is the low end
  int step_ = 0;
  double want_ = 0;
};

}  // namespace korvel::passes
