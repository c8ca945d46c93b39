// Fixed-width number fields such as "##" and "####.####": the value rounded
// to the field's decimals, right-aligned, "%" in front when it is too wide.
#pragma once

#include <string>
#include <string_view>

#include "textio/numbers.h"

namespace korvel {

// The fixed-width field "##" or "####.####" of a value.
std::string usingField(Double value, NumberKind kind, std::string_view pattern);

}  // namespace korvel
