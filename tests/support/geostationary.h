// The built-in geostationary object of the element table, as tests build it.
#pragma once

#include "orbit/element_set.h"

namespace korvel::testing {

inline ElementSet geostationarySet() {
  ElementSet s;
  s.name = "GEO  ";
  s.epochYear = 2000;
  s.epochDay = 1.0;
  s.meanMotion = 1.0027;
  return s;
}

}  // namespace korvel::testing
