#include "textio/devices/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "textio/files.h"
#include "textio/palette.h"
#include "textio/run_time_error.h"
#include "textio/screen_picture.h"

namespace korvel {

namespace {

// libpng's error handler must not return: back to the setjmp in encodePng.
// Nothing with a destructor lives in the frames it jumps over.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings change nothing in the picture written; they are dropped.
void onPngWarning(png_structp, png_const_charp) {}

// The encoded bytes go to memory; the file is written from there.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto& bytes = *static_cast<std::string*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes.append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// The picture as PNG bytes; false on any libpng error. libpng's own messages
// are never printed.
bool encodePng(const std::vector<std::uint8_t>& picture, std::string& bytes) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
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
  png_set_write_fn(png, &bytes, appendBytes, flushNothing);
  png_set_IHDR(png, info, Screen::WIDTH, Screen::HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[PALETTE.size()];
  for (std::size_t i = 0; i < PALETTE.size(); ++i) {
    palette[i].red = static_cast<png_byte>(PALETTE[i] >> 16);
    palette[i].green = static_cast<png_byte>(PALETTE[i] >> 8);
    palette[i].blue = static_cast<png_byte>(PALETTE[i]);
  }
  png_set_PLTE(png, info, palette, static_cast<int>(PALETTE.size()));
  png_set_pHYs(png, info, PIXELS_PER_UNIT_ACROSS, PIXELS_PER_UNIT_DOWN, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (std::size_t y = 0; y < Screen::HEIGHT; ++y)
    png_write_row(png, picture.data() + y * Screen::WIDTH);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writeScreenPng(const Screen& screen, const std::string& path, std::string* reason) {
  std::string bytes;
  if (!encodePng(screenPicture(screen), bytes)) {
    if (reason) *reason = std::string(errors::DEVICE_IO_ERROR);
    return false;
  }
  // Replaced as the element file is: written beside the target and renamed
  // over it, so a reader never sees half a picture and a failed write
  // leaves the old one. The file layer's error names the reason.
  try {
    OutputFile file = openOutputReplacing(path);
    writeBytes(file, bytes);
    closeOutput(file);
  } catch (const RunTimeError& error) {
    if (reason) *reason = error.text;
    return false;
  }
  return true;
}

}  // namespace korvel
