// A look at a TOML text before the TOML library reads it: the library
// recurses once per part of a dotted key and per level of nesting, so a
// small file with a key of thousands of parts would overflow its stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::passes {

// More than any station file needs, far below what the stack can take.
inline constexpr std::size_t MOST_KEY_PARTS = 8;
inline constexpr std::size_t MOST_NESTING = 8;

struct ShapeProblem {
  std::size_t line = 0;
  std::string text;
};

// The first key of more than MOST_KEY_PARTS dotted parts, or the first
// array, table or inline table nested deeper than MOST_NESTING; nothing
// when the text has neither. Strings and comments are skipped as TOML
// reads them.
std::optional<ShapeProblem> tomlShapeProblem(std::string_view text);

}  // namespace korvel::passes
