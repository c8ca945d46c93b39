// A number as a user writes it on the command line or in a site.
#pragma once

#include <optional>
#include <string_view>

namespace korvel::passes {

// The whole text as a finite decimal number ("12", "+0.5", "-1e3"), or
// nothing: no blanks, no trailing characters.
std::optional<double> decimalNumber(std::string_view text);

}  // namespace korvel::passes
