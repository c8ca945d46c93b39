// The 8x8 font of the graphics screen's text cells, the standard sixteen
// colours, and the picture of a whole screen drawn with them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "textio/screen.h"

namespace korvel {

// The eight pixel rows of a character's glyph, top first; bit 7 is the
// leftmost pixel. Codes 32 to 126 have their letters; the others blocks.
const std::array<std::uint8_t, 8>& glyphRows(std::uint8_t code);

// The standard palette of the sixteen colours, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The 640x200 colour indices (row-major) the screen shows: the framebuffer
// in graphics mode, the text grid painted with the font in text mode.
std::vector<std::uint8_t> screenPicture(const Screen& s);

}  // namespace korvel
