/*
 * Scans a TOML text once, without recursion, and reports the first place where keys or brackets
 * exceed the limits. tomlShapeProblem walks the bytes and counts dots and open brackets, while
 * Scan holds the position and line and jumps over strings, so that their contents are not counted.
 */
#include "passes/inputs/toml_shape.h"

namespace korvel::passes {

namespace {

struct Scan {
  std::string_view text;
  std::size_t at = 0;
  std::size_t line = 1;

  bool startsWith(std::string_view s) const { return text.substr(at, s.size()) == s; }

  // Past a string that opens at `at`: basic strings take backslash escapes,
  // literal ones none; only the multi-line kinds cross line ends.
  void skipString() {
    const char quote = text[at];
    const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
    const bool multiLine = startsWith(triple);
    at += multiLine ? 3 : 1;
    while (at < text.size()) {
      const char c = text[at];
      if (c == '\\' && quote == '"') {
        // May step past the end of the text when the backslash is its last byte; the loops compare
        // with < and simply stop.
        at += 2;
        continue;
      }
      if (c == '\n') {
        // An unclosed single-line string ends here with the line end unread, so the caller counts
        // that line and resets its dots.
        if (!multiLine) return;
        ++line;
      }
      if (multiLine ? startsWith(triple) : c == quote) {
        at += multiLine ? 3 : 1;
        return;
      }
      ++at;
    }
  }
};

}  // namespace

std::optional<ShapeProblem> tomlShapeProblem(std::string_view text) {
  Scan s{text};
  std::size_t depth = 0, dots = 0;
  while (s.at < text.size()) {
    const char c = text[s.at];
    if (c == '"' || c == '\'') {
      s.skipString();
      continue;
    }
    if (c == '#') {
      while (s.at < text.size() && text[s.at] != '\n') ++s.at;
      continue;
    }
    if (c == '\n') {
      ++s.line;
      dots = 0;
    } else if (c == '[' || c == '{') {
      dots = 0;
      // Depth carries across lines, since arrays may span them. Eight open brackets pass and the
      // ninth is reported; a [[name]] header counts as two until it closes.
      if (++depth > MOST_NESTING)
        return ShapeProblem{s.line,
                            "nested deeper than " + std::to_string(MOST_NESTING) + " levels"};
    } else if (c == ']' || c == '}') {
      dots = 0;
      // A stray closing bracket must not wrap the unsigned depth around to a huge value.
      if (depth > 0) --depth;
    } else if (c == '=' || c == ',') {
      // The eighth dot since the last reset means a ninth part, so a key of eight parts, with
      // seven dots, still passes.
      dots = 0;
    } else if (c == '.' && ++dots >= MOST_KEY_PARTS) {
      return ShapeProblem{s.line,
                          "a key of more than " + std::to_string(MOST_KEY_PARTS) + " dotted parts"};
    }
    ++s.at;
  }
  return std::nullopt;
}

}  // namespace korvel::passes
