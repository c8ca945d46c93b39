// The picture a screen shows, as colour indices: what the window view and
// the PNG snapshot take from the model.
#pragma once

#include <cstdint>
#include <vector>

#include "textio/screen.h"

namespace korvel {

// The 640x200 colour indices (row-major) the screen shows: the framebuffer
// in graphics mode, the text grid painted with the font in text mode.
std::vector<std::uint8_t> screenPicture(const Screen& s);

}  // namespace korvel
