// A number as a user writes it on the command line or in a site, and
// numbers written into a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::passes {

// The whole text as a finite decimal number ("12", "+0.5", "-1e3"), or
// nothing: no blanks, no trailing characters.
std::optional<double> decimalNumber(std::string_view text);

// `value` with `decimals` digits after the point, correctly rounded, added
// to the end of `out`; a value that rounds to zero has no sign ("0.00",
// never "-0.00").
void appendFixed(std::string& out, double value, int decimals);
// A whole number added to the end of `out`.
void appendInteger(std::string& out, long long value);

}  // namespace korvel::passes
