// How numbers become text: the sign character, then the digits of the
// number's kind. Screen, files and plot depend on this character for
// character, and the element file reads back what it wrote.
#pragma once

#include <string>

#include "textio/numbers.h"

namespace korvel {

// The sign character (" " or "-") followed by the digits: 7 significant
// digits for a Single, 16 for a Double, plain or exponent form.
std::string numberText(Double value, NumberKind kind);
inline std::string numberText(Number n) { return numberText(n.value, n.kind); }
inline std::string numberText(Single v) { return numberText(v, NumberKind::Single); }

}  // namespace korvel
