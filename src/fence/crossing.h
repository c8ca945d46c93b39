// One visible beam crossing: what the search hands to the report and the
// plot.
#pragma once

#include <string>

#include "orbit/look_angles.h"
#include "textio/numbers.h"

namespace korvel {

struct Crossing {
  std::string objectName;
  Single timeOffset = 0;
  LookAngles fence{0, 0, 0};
  LookAngles observer{0, 0, 0};
  LookAngles secondary{0, 0, 0};
  Single signalFence = 0;      // dB, via the fence transmitter
  Single signalSecondary = 0;  // dB, via the secondary transmitter
};

}  // namespace korvel
