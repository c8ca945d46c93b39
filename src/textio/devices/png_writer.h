// Saves the graphics screen as a 640x200 picture of 16 palette colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textio/screen.h"

namespace korvel {

// The pixel aspect of the 640x200 screen shown at 4:3, as the picture's
// pixels per unit across and down: a pixel is 5 wide to 12 high.
inline constexpr unsigned PIXELS_PER_UNIT_ACROSS = 12;
inline constexpr unsigned PIXELS_PER_UNIT_DOWN = 5;

// Writes the framebuffer (or the text grid painted, in text mode) as PNG,
// replacing the file; an older file stays as it was when the new one cannot
// be written. Returns false then, with the reason in the program's words
// ("Disk full", "Permission denied", ...) in `reason` when given. Nothing
// is printed: libpng's errors and warnings come back here.
bool writeScreenPng(const Screen& screen, const std::string& path, std::string* reason = nullptr);

// A picture of up to 256 palette colours: its pixels, row by row, are
// indices into the palette of 0xRRGGBB colours.
struct PaletteImage {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> pixels;
};

// Writes the picture as PNG (square pixels) by the same atomic replacement:
// the file appears whole or the old one stays. False with the reason in
// `reason` when it cannot be written: the system's own text for a failed
// file operation ("Read-only file system").
bool writePalettePng(const PaletteImage& image, const std::string& path,
                     std::string* reason = nullptr);
// The picture's PNG bytes, for a stream; false when it cannot be encoded.
bool palettePngBytes(const PaletteImage& image, std::string& bytes);

}  // namespace korvel
