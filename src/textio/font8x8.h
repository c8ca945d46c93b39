// The 8x8 font of the graphics screen's text cells.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

// The eight pixel rows of a character's glyph, top first; bit 7 is the
// leftmost pixel. Codes 32 to 126 have their letters; the others blocks.
const std::array<std::uint8_t, 8>& glyphRows(std::uint8_t code);

}  // namespace korvel
