// An angle reduced to one turn, as fmod(x, 2 pi) gives it (the sign of x
// kept), by one division and a rounding instead of the library's exact
// remainder, which costs several times more. The two differ by a rounding
// of x itself, far below what the model resolves.
#pragma once

#include <cmath>

#include "sgp4/wgs72.h"

namespace korvel::sgp4 {

inline double reducedAngle(double x) { return x - TWO_PI * std::trunc(x / TWO_PI); }

}  // namespace korvel::sgp4
