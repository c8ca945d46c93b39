// The picture of `korvel identify --plot`: the recording's own spectrogram
// in grey, with the axes and labels of the `passes` Doppler picture, the
// predicted curves over it (the heard ones named) and the leftover traces
// marked.
#pragma once

#include <string>
#include <vector>

#include "identify/classify.h"
#include "identify/match/prediction.h"
#include "identify/spectrum/spectrogram.h"

namespace korvel::identify {

struct PictureLabels {
  std::string transmitter;  // "graves 143.050 MHz"
  std::string observer;
};

class SpectrogramPicture {
 public:
  // Rows as the Doppler picture takes them over [start, end]; the carrier
  // at `carrierHz` of the baseband is the picture's zero.
  SpectrogramPicture(const SpectrumLayout& layout, double start, double end, double carrierHz);
  void add(const SpectrumFrame& frame);
  bool write(const std::string& path, const PictureLabels& labels,
             const std::vector<PredictedWindow>& windows, const Classified& result,
             std::string* reason) const;

 private:
  SpectrumLayout layout_;
  double start_, end_, carrierHz_;
  double secondsPerRow_;
  long rows_;
  std::vector<float> level_;  // rows * bins: the mean power over the floor
  std::vector<int> count_;    // frames in each row
};

}  // namespace korvel::identify
