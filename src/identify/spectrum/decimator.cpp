/*
 * Brings one band of a sample stream to zero frequency and lowers its rate. `decimationPlan`
 * chooses the factors and designs the filters once; `decimate` then mixes, filters and thins any
 * stretch of the stream from that plan alone. Its results depend on absolute sample numbers, so
 * stretches computed separately join without a seam, provided each gets the `history()` samples
 * before it. `delay()` tells how far the filtered output lags the input.
 */
#include "identify/spectrum/decimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel::identify {

namespace {

// A Blackman-windowed sinc of unit gain, cutoff in cycles per input sample,
// long enough for the transition width (also cycles per sample).
std::vector<float> lowPass(double cutoff, double transition) {
  // Setting the lowest bit makes the length odd, which gives a middle tap and a delay of whole
  // input samples: a transition of 0.05 needs 110 taps and gets 111, a delay of 55.
  auto length = static_cast<int>(std::ceil(5.5 / transition)) | 1;
  length = std::max(length, 3);
  std::vector<double> h(static_cast<std::size_t>(length));
  const double middle = 0.5 * (length - 1);
  double sum = 0;
  for (int i = 0; i < length; ++i) {
    const double x = i - middle;
    const double sinc =
        x == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * x) / (std::numbers::pi * x);
    const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * i / (length - 1)) +
                     0.08 * std::cos(4 * std::numbers::pi * i / (length - 1));
    h[static_cast<std::size_t>(i)] = sinc * w;
    sum += sinc * w;
  }
  std::vector<float> taps;
  // Dividing by the sum sets the gain at zero frequency to exactly one, up to rounding.
  for (const double v : h) taps.push_back(static_cast<float>(v / sum));
  return taps;
}

// One causal stage: y[m] = sum h[k] x[m * factor - k].
void stage(const std::vector<Complex>& x, std::int64_t xFirst, const std::vector<float>& h,
           int factor, std::int64_t mFirst, std::int64_t mCount, std::vector<Complex>& y) {
  y.resize(static_cast<std::size_t>(mCount));
  const auto taps = static_cast<std::int64_t>(h.size());
  const auto size = static_cast<std::int64_t>(x.size());
  for (std::int64_t j = 0; j < mCount; ++j) {
    const std::int64_t at = (mFirst + j) * factor - xFirst;  // newest input used
    float re = 0, im = 0;
    // Inputs before the start of `x` count as zero, which is right at the start of the stream;
    // elsewhere the caller must supply enough history.
    const std::int64_t kMax = std::min(taps - 1, at);
    if (at < size) {
      const Complex* p = x.data() + at;
      for (std::int64_t k = 0; k <= kMax; ++k) {
        re += h[static_cast<std::size_t>(k)] * p[-k].real();
        im += h[static_cast<std::size_t>(k)] * p[-k].imag();
      }
    }
    y[static_cast<std::size_t>(j)] = {re, im};
  }
}

}  // namespace

// The oldest input needed lies (taps2 - 1) * factor1 + taps1 - 1 samples back, so this is slightly
// generous: for 101 and 61 taps and a first factor of 8 it gives 869 where 860 would do.
std::int64_t DecimationPlan::history() const {
  return static_cast<std::int64_t>(taps2.size()) * factor1 +
         static_cast<std::int64_t>(taps1.size());
}

// A symmetric filter delays by half its length less one; the second filter's taps are `factor1`
// input samples apart. A single tap adds nothing.
double DecimationPlan::delay() const {
  return 0.5 * static_cast<double>(taps1.size() - 1) / inputRate +
         0.5 * static_cast<double>(taps2.size() - 1) * factor1 / inputRate;
}

DecimationPlan decimationPlan(double inputRate, bool realInput, bool flip, double mixHz,
                              double bandHz) {
  DecimationPlan p;
  p.inputRate = inputRate;
  p.realInput = realInput;
  p.flip = flip;
  p.mixHz = mixHz;
  const double wanted = 2.4 * bandHz;  // the output rate keeps the band clear of the edges
  // Example: 2048000 samples a second and a band of 10000 Hz give 85.3, so 85, split into 5 and
  // 17, for about 24094 out.
  int factor = std::max(1, static_cast<int>(std::floor(inputRate / wanted)));
  // Two stages of similar factors; a prime factor above 16 takes one less.
  const auto split = [](int d) {
    int best = 1;
    for (int a = 2; a * a <= d; ++a)
      if (d % a == 0) best = a;
    return best;
  };
  // One less than such a prime is even and can be split; 17 becomes 16, which then runs as a
  // single stage.
  if (factor > 16 && split(factor) == 1) --factor;
  p.factor1 = factor > 16 ? split(factor) : 1;
  p.factor2 = factor / p.factor1;
  const double outRate = inputRate / factor;
  const double edge = bandHz * 1.02;
  // Stage one has to remove just what would fold onto the band, from `middle - edge` up; the rest
  // is left to stage two. That wide transition keeps it short: 29 taps in the example above.
  if (p.factor1 > 1) {
    const double middle = inputRate / p.factor1;
    p.taps1 =
        lowPass((edge + 0.5 * (middle - 2 * edge)) / inputRate, (middle - 2 * edge) / inputRate);
  } else {
    p.taps1 = {1.0F};
  }
  const double rate2 = inputRate / p.factor1;
  // What lies between `edge` and `outRate - edge` may fold, but lands outside the band. The
  // example needs 611 taps here, at the lower rate.
  const double stop = std::max(outRate - edge, edge * 1.05);
  p.taps2 = p.factor2 > 1 ? lowPass(0.5 * (edge + stop) / rate2, (stop - edge) / rate2)
                          : std::vector<float>{1.0F};
  return p;
}

void decimate(const DecimationPlan& plan, const float* in, std::int64_t inFirst,
              std::int64_t inCount, std::int64_t first, std::int64_t count, Complex* out) {
  // Mixed input, its phase from the absolute sample number.
  std::vector<Complex> mixed(static_cast<std::size_t>(inCount));
  const double step = -2 * std::numbers::pi * plan.mixHz / plan.inputRate;
  constexpr std::int64_t ANCHOR = 1024;
  for (std::int64_t i = 0; i < inCount; i += ANCHOR) {
    // Each block restarts from the exact phase, so the rounding errors of the repeated
    // multiplication below cannot build up beyond 1024 samples.
    const double phase = std::fmod(step * static_cast<double>(inFirst + i), 2 * std::numbers::pi);
    std::complex<double> rot = std::polar(1.0, phase);
    const std::complex<double> turn = std::polar(1.0, step);
    const std::int64_t end = std::min(inCount, i + ANCHOR);
    for (std::int64_t j = i; j < end; ++j) {
      const Complex r(static_cast<float>(rot.real()), static_cast<float>(rot.imag()));
      const Complex x = plan.realInput ? Complex(in[j], 0) : Complex(in[2 * j], in[2 * j + 1]);
      mixed[static_cast<std::size_t>(j)] = x * r;
      rot *= turn;
    }
  }
  std::vector<Complex> middle, last;
  const std::int64_t f2 = plan.factor2;
  // Stage one's outputs that stage two needs.
  const std::int64_t mLast = (first + count - 1) * f2;
  const std::int64_t mFirst =
      std::max<std::int64_t>(0, first * f2 - static_cast<std::int64_t>(plan.taps2.size()) + 1);
  if (plan.factor1 > 1) {
    stage(mixed, inFirst, plan.taps1, plan.factor1, mFirst, mLast - mFirst + 1, middle);
  } else {
    // Without a first stage the mixed input itself is the middle stream, so it must reach from
    // `mFirst` to `mLast`.
    middle.assign(mixed.begin() + (mFirst - inFirst), mixed.begin() + (mLast - inFirst + 1));
  }
  stage(middle, mFirst, plan.taps2, static_cast<int>(f2), first, count, last);
  for (std::int64_t i = 0; i < count; ++i) {
    const Complex v = last[static_cast<std::size_t>(i)];
    // Conjugation mirrors the spectrum about zero, turning +f into -f; the filters are symmetric,
    // so it can wait until the end.
    out[i] = plan.flip ? std::conj(v) : v;
  }
}

}  // namespace korvel::identify
