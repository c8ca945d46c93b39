// Traces found in the spectrogram itself: runs of bins far above the noise
// floor, followed from frame to frame while they drift.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "identify/spectrum/spectrogram.h"

namespace korvel::identify {

struct TracePoint {
  std::int64_t frame = 0;
  float frequencyHz = 0;  // baseband
  float peakRatio = 0;    // its strongest bin over the floor
  float ratioSum = 0;     // over its bins
  int cells = 0;
};

struct Trace {
  std::int64_t firstFrame = 0, lastFrame = 0;
  double start = 0, end = 0;  // UTC seconds of the first and last frame
  std::vector<TracePoint> path;
  double peakRatio = 0;  // the strongest bin over its floor
  double ratioSum = 0;   // over the trace's bins
  long cells = 0;
};

struct TraceSettings {
  double lowHz = 0, highHz = 0;  // the band the recording holds, baseband
  double carrierHz = 0;
  double carrierMaskHz = 20;
  std::optional<double> centreHz;  // an IQ receiver's own line (its DC offset), masked alike
};

class TraceFinder {
 public:
  TraceFinder(const SpectrumLayout& layout, const TraceSettings& settings);
  void add(const SpectrumFrame& frame);
  // Every trace that stood out enough, in the order they began.
  std::vector<Trace> finish();

 private:
  void close(std::size_t active);
  SpectrumLayout layout_;
  TraceSettings settings_;
  std::vector<Trace> open_;
  std::vector<Trace> done_;
};

}  // namespace korvel::identify
