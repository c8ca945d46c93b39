// The recorded power along each predicted Doppler curve against the noise
// floor beside it, over a grid of small time and frequency slips, frame by
// frame as the spectrogram streams past.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "identify/match/prediction.h"
#include "identify/spectrum/spectrogram.h"

namespace korvel::identify {

struct MatchSettings {
  double carrierHz = 0;            // where the carrier lies in the baseband
  double lowHz = 0, highHz = 0;    // the band the recording holds, baseband
  double carrierMaskHz = 20;       // the carrier's own line is nobody's echo
  std::optional<double> centreHz;  // nor an IQ receiver's own line (its DC offset)
  double maxTimeSlip = 2;          // seconds either way
  double timeSlipStep = 0.2;
  int freqSlipBins = 3;  // bins either way
};

struct WindowScore {
  bool inBand = false;  // enough of the curve lies in the recorded band
  bool heard = false;
  double ratio = 1;  // mean power along the curve over the floor
  double snrDb = -30;
  double coverage = 0;    // share of its seconds in which the trace shows
  double timeOffset = 0;  // recorded minus predicted, seconds
  double freqOffsetHz = 0;
};

class Matcher {
 public:
  Matcher(const std::vector<PredictedWindow>& windows, const SpectrumLayout& layout,
          const MatchSettings& settings);
  void add(const SpectrumFrame& frame);
  std::vector<WindowScore> scores() const;

 private:
  struct Cell {
    double sum = 0;
    long count = 0;
    std::int64_t block = -1;
    double blockSum = 0;
    int blockCount = 0;
    int good = 0, blocks = 0;
    void close();
  };
  WindowScore scoreOf(std::size_t window) const;
  const std::vector<PredictedWindow>& windows_;
  SpectrumLayout layout_;
  MatchSettings settings_;
  int timeSlips_ = 0, freqSlips_ = 0;
  std::vector<std::vector<Cell>> cells_;  // per window: time slip * freq slip
  std::vector<long> framesInRecording_;   // per window, without slip
  std::vector<WindowScore> scores_;       // of the windows closed
  std::size_t nextWindow_ = 0;
  std::vector<std::size_t> active_;
  // Per bin: whether it lies too near the carrier's line or the recording's
  // centre for its three bins to be summed.
  std::vector<char> masked_;
};

}  // namespace korvel::identify
