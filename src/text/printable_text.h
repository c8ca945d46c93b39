// Text from files made safe to show: no byte of a name or file name ever
// reaches a terminal as a control sequence, and JSON gets valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace korvel::passes {

// Control characters and bytes that are not part of valid UTF-8 become "?".
std::string printable(std::string_view text);
// The length of valid UTF-8 starting at text[0] (1 to 4), or 0 when the
// bytes there are not valid UTF-8.
int utf8Length(std::string_view text);
// The number of characters a printable text shows (UTF-8 sequences count one).
std::size_t displayWidth(std::string_view text);

// A name or value in a message: in single quotes, printable, cut to
// `longest` bytes with "..." after it when it is longer.
std::string inQuotes(std::string_view text, std::size_t longest = std::string_view::npos);

// The escapes of a double-quoted string of a data format: '"' and '\\'
// behind a backslash, control bytes as \uXXXX.
struct StringEscapes {
  bool upperHex;   // \u001B rather than \u001b
  bool validUtf8;  // bytes that are not UTF-8 become \ufffd; else they pass as they are
};
inline constexpr StringEscapes JSON_ESCAPES{false, true};
inline constexpr StringEscapes TOML_ESCAPES{true, false};  // a TOML basic string
std::string escapedString(std::string_view text, StringEscapes escapes);

}  // namespace korvel::passes
