// Element sets too old (or dated too far ahead) for the clock's present
// moment: the note a run shows before its table or on its plot.
#pragma once

#include <string>

#include "orbit/element_set.h"
#include "textio/clock.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// A set is stale when its age passes MAX_ELEMENT_AGE_DAYS or it lies ahead
// by more than MAX_EPOCH_AHEAD_DAYS (geo/element_age.h).

// Days from the set's epoch to the clock's present moment, on the set's
// epoch-year scale; negative when the epoch lies ahead.
Double elementAgeDays(const ElementSet& set, Clock& clock, Single utcOffset);
bool isStale(Double ageDays);

// The note for one set of that age, or empty text when it is within the limits.
std::string staleSetNote(const std::string& objectName, Double ageDays);
// The note for `stale` of `listed` sets, or empty text when none is stale.
std::string staleListNote(int stale, int listed);

// The note of the run about to start, or empty text: for the chosen
// satellite, or (Next mode) for every listed set. A slot that holds no
// set that can be computed gets none; its run says so itself.
std::string staleElementsNote(Pc& pc, const ElementTable& table, Single utcOffset,
                              Single satelliteNumber, bool everyListedSet);

}  // namespace korvel
