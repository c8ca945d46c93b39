// The grazing split shared by the event searches: two samples on one side
// of zero with the value turning back toward it between them; the sample
// past zero between the two roots, if the turn reaches it. The rate changes
// sign once in the step, so the value moves by at most the larger end rate
// times the time: when the two values together exceed that, zero is out of
// reach. The zero of the rate is found by regula falsi, the Illinois way.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "passes/search/common/illinois_rates.h"

namespace korvel::passes {

// `value` and `rate` read a sample, `side` says which side of zero a value
// is on, `sampleAt` samples a moment; samples have `t` and `ok()`.
template <class Sample, class Value, class Rate, class Side, class SampleAt>
std::optional<Sample> grazingSplit(Sample lo, Sample hi, const Value& value, const Rate& rate,
                                   const Side& side, const SampleAt& sampleAt, double tolerance,
                                   int maxIterations) {
  const bool loSide = side(value(lo));
  IllinoisRates rates{rate(lo), rate(hi)};
  for (int i = 0; i < maxIterations; ++i) {
    const double reach = std::max(std::fabs(rate(lo)), std::fabs(rate(hi))) * (hi.t - lo.t);
    if (std::fabs(value(lo)) + std::fabs(value(hi)) > reach) return std::nullopt;
    if (hi.t - lo.t < tolerance) return std::nullopt;
    double t = rates.guess(lo.t, hi.t);
    if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
    const Sample s = sampleAt(t);
    if (!s.ok()) return std::nullopt;
    if (side(value(s)) != loSide) return s;
    if ((rate(s) > 0) == (rate(lo) > 0)) {
      lo = s;
      rates.replaceLow(rate(s));
    } else {
      hi = s;
      rates.replaceHigh(rate(s));
    }
  }
  return std::nullopt;
}

}  // namespace korvel::passes
