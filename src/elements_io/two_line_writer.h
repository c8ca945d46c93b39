// An element set written as the two lines of a two-line set, for the
// interactive import's echo and for checking the OMM readers.
#pragma once

#include <optional>
#include <string>

#include "sgp4/two_line_elements.h"

namespace korvel::elements_io {

struct TwoLines {
  std::string line1, line2;  // 69 columns each, checksums included
};

// The set's two lines, each value rounded to its field; empty when a value
// does not fit its field (a catalogue number above 339999, an epoch year
// outside 1957-2056, an element set number above 9999, a revolution number
// above 99999, a first derivative of 1 or more).
std::optional<TwoLines> twoLinesOf(const sgp4::TwoLineElements& set);

}  // namespace korvel::elements_io
