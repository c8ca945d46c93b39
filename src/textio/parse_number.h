// How numbers are read back from text: answers, element files and two-line
// fields all go through this one rule.
#pragma once

#include <string_view>

#include "textio/numbers.h"

namespace korvel {

// The number in a text; 0 when it has no digits. A value too large for a
// Double ends the program with "Overflow", a bad type suffix with "Type
// mismatch".
Double parseNumber(std::string_view text);

}  // namespace korvel
