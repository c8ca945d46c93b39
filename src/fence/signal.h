// The signal estimate of a crossing: the reflected carrier's strength in dB
// below the best possible return.
#pragma once

#include "textio/numbers.h"

namespace korvel {

// The return of two ranges of 1 km each, as the estimate scales it.
inline constexpr Single SIGNAL_CONSTANT = 2.2e10f;

// Signal estimate in dB of the two ranges (km): SIGNAL_CONSTANT over the
// product of their squares.
Single signalDb(Single rangeA, Single rangeB);
// Ten times the base-10 logarithm of the ratio, cut down to a tenth of a dB.
Single decibelsOfRatio(Single ratio);

}  // namespace korvel
