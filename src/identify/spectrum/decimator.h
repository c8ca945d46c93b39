// From the recording's samples to complex baseband around one frequency:
// mixed down, low-pass filtered and decimated in up to two stages, so that
// the band of the echoes remains at a few tens of kilosamples a second.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace korvel::identify {

using Complex = std::complex<float>;

struct DecimationPlan {
  double inputRate = 0;
  bool realInput = false;  // audio; else I, Q pairs
  bool flip = false;       // lower sideband: the spectrum is turned over
  double mixHz = 0;        // the input frequency brought to zero
  int factor1 = 1, factor2 = 1;
  std::vector<float> taps1, taps2;  // low-pass filters of each stage
  double outputRate() const { return inputRate / (factor1 * factor2); }
  int factor() const { return factor1 * factor2; }
  // Input samples before an output that its value depends on.
  std::int64_t history() const;
  // The delay of the filters, seconds.
  double delay() const;
};

// A plan that keeps at least +/-`bandHz` around `mixHz` (which the output
// rate then exceeds by a margin for the filters' edges).
DecimationPlan decimationPlan(double inputRate, bool realInput, bool flip, double mixHz,
                              double bandHz);

// Output samples [first, first + count) of the whole stream, from the input
// `in` that begins at input sample `inFirst` (count * factor + history()
// samples before the last output, or from 0). Pure: any thread.
void decimate(const DecimationPlan& plan, const float* in, std::int64_t inFirst,
              std::int64_t inCount, std::int64_t first, std::int64_t count, Complex* out);

}  // namespace korvel::identify
