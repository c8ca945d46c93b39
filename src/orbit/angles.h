// The orbit code's own angle constants: pi, a full turn and the conversions
// between degrees and radians, with the digits the program has always used.
#pragma once

#include "textio/numbers.h"

namespace korvel::angles {

inline constexpr Double PI = 3.1415926535;
inline constexpr Double TWO_PI = 6.283185307;
inline constexpr Double DEG_TO_RAD = 0.0174532925199433;
inline constexpr Double RAD_TO_DEG = 57.2957795130823;

}  // namespace korvel::angles
