// The streaming spectrogram of a recording's baseband: frames of power in
// a band of bins, each with the noise floor beside every bin, handed on in
// time order. Memory stays bounded whatever the recording's length.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "identify/recording/recording.h"
#include "identify/spectrum/decimator.h"

namespace korvel::identify {

struct SpectrumLayout {
  double rate = 0;  // baseband samples a second
  int fftSize = 0;
  double binHz = 0;
  int lo = 0, hi = 0;       // the bins kept, as offsets from zero (inclusive)
  std::int64_t hop = 0;     // baseband samples between frames
  double start = 0;         // UTC seconds of the recording's first sample
  double delay = 0;         // of the filters, seconds
  std::int64_t frames = 0;  // in the whole recording
  int bins() const { return hi - lo + 1; }
  double timeOf(std::int64_t frame) const;  // the middle of a frame, UTC
  double frequencyOf(int bin) const { return (bin + lo) * binHz; }
  double binOf(double hz) const { return hz / binHz - lo; }  // fractional index
};

struct SpectrumFrame {
  std::int64_t index = 0;
  double time = 0;
  std::vector<float> power;  // bins lo..hi
  std::vector<float> floor;  // the noise power expected at each bin
};

// `bandHz` either side of zero, bins of about `binHz` (a power of two FFT),
// a frame every `hopSeconds`, up to `maxSeconds` of the recording.
SpectrumLayout spectrumLayout(const Recording& recording, const DecimationPlan& plan, double bandHz,
                              double binHz, double hopSeconds, double maxSeconds);

// Computes every frame of the layout on `threads` threads and hands each to
// `take` in order; false with the reason when the recording cannot be read.
bool streamSpectrum(const Recording& recording, const DecimationPlan& plan,
                    const SpectrumLayout& layout, unsigned threads,
                    const std::function<void(const SpectrumFrame&)>& take, std::string& error);

}  // namespace korvel::identify
