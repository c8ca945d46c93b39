// The transmitter's direct signal: the steady line near where the carrier
// should be, and the receiver's frequency error measured from it.
#pragma once

#include <optional>
#include <vector>

#include "identify/spectrum/spectrogram.h"

namespace korvel::identify {

// Counts, bin by bin, how often the power stands clearly above the floor
// and how far above it on average.
struct CarrierSearch {
  std::vector<double> ratioSum;
  std::vector<double> powerSum;
  std::vector<int> steady;
  long frames = 0;
};

void addCarrierFrame(CarrierSearch& search, const SpectrumFrame& frame);

struct Carrier {
  bool found = false;
  double offsetHz = 0;  // measured minus expected
  double snrDb = 0;
};

// The steadiest line within `searchHz` of zero and inside [lowHz, highHz]:
// above the floor in most frames; its frequency refined between bins. A
// line within CARRIER_CLEAR_HZ of `notHz` (the receiver's own centre in an
// IQ recording, where its DC offset stands) is not taken.
constexpr double CARRIER_CLEAR_HZ = 20;
Carrier findCarrier(const CarrierSearch& search, const SpectrumLayout& layout, double searchHz,
                    double lowHz, double highHz, std::optional<double> notHz = std::nullopt);

}  // namespace korvel::identify
