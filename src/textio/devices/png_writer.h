// Saves the graphics screen as a 640x200 picture of 16 palette colours.
#pragma once

#include <string>

#include "textio/screen.h"

namespace korvel {

// Writes the framebuffer (or the text grid painted, in text mode) as PNG,
// replacing the file. Returns false when it could not be written.
bool writeScreenPng(const Screen& screen, const std::string& path);

}  // namespace korvel
