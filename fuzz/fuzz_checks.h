// What must hold after any input: the table stays within its bounds and
// holds no value that is not a finite number, and listing it is defined.
#pragma once

#include <cmath>
#include <cstdlib>

#include "elements/element_set.h"
#include "elements/engine.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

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

// A PC under a fixed clock and a table as a new engine has it.
struct Target {
  Target() {
    pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
    prepareElementTable(table);
  }
  Pc pc;
  ElementTable table;
};

// Runs read, which fills the target's table from the input, then lists the
// table; checks the table after each. A run-time error ends the program:
// defined behaviour.
template <typename Read>
void readThenList(Target& target, Read read) {
  try {
    read();
    checkTable(target.table);
    listSatellites(target.pc, target.table);
  } catch (const RunTimeError&) {
  }
  checkTable(target.table);
}

}  // namespace korvel::fuzzing
