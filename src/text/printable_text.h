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

}  // namespace korvel::passes
