// From the sets read to the objects searched: the --sat choice, one set per
// object, and the model each one runs on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "passes/inputs/element_sources.h"
#include "passes/objects/tracked_object.h"

namespace korvel::passes {

// True when a --sat value names the set: the same catalogue number as a
// number, in any form ("5" names "00005", "B5544" and "115544" name the
// same set), or the same name
// ignoring case and surrounding blanks.
bool satelliteMatches(const std::string& wanted, const ElementRecord& record);

struct Selection {
  std::vector<TrackedObject> objects;  // in the order the files first give them
  std::vector<std::string> notes;      // one line each, for standard error
  std::vector<std::string> unmatched;  // a line for each --sat value that names no set (and
                                       // then no objects), with the nearest names
};

// The sets the --sat values name (every set when there is none): by
// catalogue number, international designator or whole name, else by the
// beginning of a word of the name (see satellite_names.h); of several
// sets of one object the one whose epoch lies nearest `moment` (the middle
// of the window), the later in the files on a tie. Two-line sets run on
// `model` (Sgp4 when empty), the program's own sets always on Korvel. The
// models are set up on `threads` threads.
Selection selectObjects(const std::vector<ElementRecord>& records,
                        const std::vector<std::string>& wanted, std::optional<ModelKind> model,
                        double moment, unsigned threads = 1);

}  // namespace korvel::passes
