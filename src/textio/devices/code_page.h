// Code page 437, the PC's character set: the glyph of each of its 256 codes,
// the way back for typed characters, and plain ASCII stand-ins for a
// terminal that cannot show anything but ASCII.
#pragma once

#include <cstdint>

namespace korvel {

// Code page 437 glyph of a character code; control codes become their
// glyphs too, so no byte reaches a terminal as a control sequence.
char32_t cp437Glyph(std::uint8_t code);
// The other way, for typed characters: printable ASCII as itself, other
// characters through code page 437; 0 when the code page has none.
int cp437CodeOf(char32_t c);
// A printable ASCII character that stands in for a glyph this view shows:
// a code page 437 glyph, or a braille cell of the character graphics. ASCII
// stands for itself; anything else becomes '?'.
char asciiStandIn(char32_t glyph);

}  // namespace korvel
