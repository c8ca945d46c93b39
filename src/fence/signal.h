// The signal estimate of a crossing: the reflected carrier's strength in dB
// below the best possible return.
#pragma once

#include "textio/numbers.h"

namespace korvel {

// Ten times the base-10 logarithm of the ratio, cut down to a tenth of a dB.
Single decibelsOfRatio(Single ratio);

}  // namespace korvel
