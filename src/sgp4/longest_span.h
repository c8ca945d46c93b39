// The longest time from the epoch a propagation accepts: element sets mean
// nothing beyond it, and the resonance integration would take long.
#pragma once

#include "sgp4/wgs72.h"

namespace korvel::sgp4 {

inline constexpr double LONGEST_SPAN = 100.0 * 365.25 * MINUTES_PER_DAY;  // minutes

}  // namespace korvel::sgp4
