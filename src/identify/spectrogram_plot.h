// The picture of `korvel identify --plot`: the recording's own spectrogram
// in grey, on the frame of the `passes` Doppler picture (its axes, labels
// and time direction), with the predicted curves over it (the heard ones
// named) and the leftover traces marked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "identify/classify.h"
#include "identify/match/prediction.h"
#include "identify/spectrum/spectrogram.h"
#include "passes/picture/plot_layout.h"

namespace korvel::identify {

class SpectrogramPicture {
 public:
  // The frame's time range is the recording's; the carrier at `carrierHz`
  // of the baseband is the picture's zero. The picture is one file.
  SpectrogramPicture(const SpectrumLayout& layout, passes::PlotFrame frame, double carrierHz);
  void add(const SpectrumFrame& frame);
  bool write(const std::string& path, const std::vector<PredictedWindow>& windows,
             const Classified& result, std::string* reason) const;

 private:
  SpectrumLayout layout_;
  passes::PlotFrame frame_;
  passes::PlotLayout plot_;
  double carrierHz_;
  std::vector<std::pair<int, int>> columnBins_;  // the bins of each column of the plot
  std::vector<float> level_;  // rows * columns: the sum of the mean power over the floor
  std::vector<int> count_;    // frames in each row
};

}  // namespace korvel::identify
