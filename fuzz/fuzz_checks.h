// What must hold after any input: the table stays within its bounds and
// holds no value that is not a finite number.
#pragma once

#include <cmath>
#include <cstdlib>

#include "elements/element_set.h"

namespace korvel::fuzzing {

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline void checkTable(const ElementTable& table) {
  require(table.count >= 0 && table.count <= LAST_SLOT);
  for (const ElementSet& s : table.slots) {
    require(s.name.empty() || s.name.size() == 5);
    require(s.catalogNumber.size() <= 6);
    for (double v : {double(s.epochYear), s.epochDay, double(s.inclination), double(s.rightAscension),
                     double(s.eccentricity), double(s.argumentOfPerigee), double(s.meanAnomaly),
                     s.meanMotion, s.decayRate, double(s.epochRevolution)})
      require(std::isfinite(v));
  }
}

}  // namespace korvel::fuzzing
