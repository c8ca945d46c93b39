// The satellite list: one numbered row per loaded element set, under a
// header that shows today's day of the year.
#pragma once

#include "orbit/element_set.h"

namespace korvel {

struct Pc;

// Clears the screen and lists slots 1 to the table's count.
void listSatellites(Pc& pc, const ElementTable& table);

}  // namespace korvel
