// One satellite's element set and the table of them.
#pragma once

#include <array>
#include <string>

#include "textio/numbers.h"

namespace korvel {

struct ElementSet {
  std::string name = "";      // exactly five characters once filled
  std::string catalogNumber;  // as read, no conversion
  Single epochYear = 0;       // four-digit year
  Double epochDay = 0;        // day of year with fraction, 1.0 = 1 January 0h UT
  std::string elementSetNumber;
  Single inclination = 0;     // degrees
  Single rightAscension = 0;  // degrees
  Single eccentricity = 0;
  Single argumentOfPerigee = 0;  // degrees
  Single meanAnomaly = 0;        // degrees
  Double meanMotion = 0;         // revolutions per day
  Double decayRate = 0;          // revolutions per day squared
  Single epochRevolution = 0;
};

constexpr int LAST_SLOT = 29;

struct ElementTable {
  std::array<ElementSet, LAST_SLOT + 1> slots{};
  int count = 1;  // element sets loaded into slots 1..count
};

}  // namespace korvel
