// Small rules the element-file reader and the two-line import share.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "textio/numbers.h"
#include "textio/parse_number.h"
#include "textio/run_time_error.h"
#include "textio/string_helpers.h"

namespace korvel::fields {

// A value read as a Double stored into a Single field. A value beyond the
// Single range cannot be held and ends the program with "Overflow", as any
// other number too large for its kind does; no infinity enters the table.
inline Single toSingle(Double value) {
  const auto stored = static_cast<Single>(value);
  if (std::isinf(stored)) raiseError(errors::OVERFLOW);
  return stored;
}

// The four-digit year of two year digits as text: a century of "19" when
// the digits compare above "50", else "20".
inline Single yearOfDigits(std::string_view digits) {
  const std::string century = compare(digits, "50") > 0 ? "19" : "20";
  return toSingle(parseNumber(century + std::string(digits)));
}

// The text of a line from two characters after its first colon (from its
// second character when it has none).
inline std::string afterColon(std::string_view line, int length = 32767) {
  return middle(line, find(line, ":") + 2, length);
}

}  // namespace korvel::fields
