// The notes a run of `korvel passes` writes on standard error about its
// objects: a search that ended early, and element sets out of date.
#pragma once

#include <string>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/search/parallel_search.h"

namespace korvel::passes {

// "25544 ISS (ZARYA) has decayed by ...; its search ends there".
std::string endNote(const TrackedObject& object, const ObjectEnd& end);

// Element sets whose epoch lies more than 14 days before the time range or
// more than a day after it give times far off: one line says how many
// (empty when none does).
std::string staleNote(const std::vector<TrackedObject>& objects, double start, double end);

}  // namespace korvel::passes
