// The notices that close a run of the search, and the lines that say why an
// object's search ended before its time.
#pragma once

#include <string>

#include "fence/search.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// A notice from row 24, below whatever the run showed: an empty line, the
// text (when there is one), then, with `prompt`, "Hit ENTER to continue" and
// its answer, which is dropped.
void runNotice(Pc& pc, const std::string& text, bool prompt = true);
// The closing notice of an end, with "Hit ENTER to continue" (nothing after
// the "Q" key).
void endOfSearchNotice(Pc& pc, SearchEnd end, Single satelliteNumber,
                       const std::string& objectName);
// The closing notice of a run without (further) visible crossings.
void noVisibilityNotice(Pc& pc, int count, const std::string& objectName);
// The notice for a satellite the engine cannot compute.
void notComputableNotice(Pc& pc, Single satelliteNumber);
// The line that tells why an object's search ended early (Stalled, Decayed
// or NoLongerComputable).
std::string searchStopText(SearchEnd end, const std::string& objectName);

}  // namespace korvel
