#include "textio/devices/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "textio/font8x8.h"

namespace korvel {

namespace {

// Writes the picture to an open file; false on any libpng or write error.
bool writePng(std::FILE* out, const std::vector<std::uint8_t>& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, Screen::WIDTH, Screen::HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(PALETTE[i] >> 16);
    palette[i].green = static_cast<png_byte>(PALETTE[i] >> 8);
    palette[i].blue = static_cast<png_byte>(PALETTE[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < Screen::HEIGHT; ++y)
    png_write_row(png, picture.data() + static_cast<std::size_t>(y) * Screen::WIDTH);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writeScreenPng(const Screen& screen, const std::string& path) {
  const std::vector<std::uint8_t> picture = screenPicture(screen);
  // Written beside the target and renamed over it, so a reader never sees
  // half a picture and a failed write leaves the old one.
  const std::string temporary = path + ".tmp";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool ok = writePng(out, picture);
  ok = std::fflush(out) == 0 && ok;
  ok = fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace korvel
