#include "textio/devices/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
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

// The palette in libpng's form.
std::vector<png_color> pngPalette(const std::vector<std::uint32_t>& colours) {
  std::vector<png_color> palette(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    palette[i].red = static_cast<png_byte>(colours[i] >> 16);
    palette[i].green = static_cast<png_byte>(colours[i] >> 8);
    palette[i].blue = static_cast<png_byte>(colours[i]);
  }
  return palette;
}

// The picture as PNG bytes, its pixel aspect recorded when `aspect` is set;
// false on any libpng error. libpng's own messages are never printed.
bool encodePng(const PaletteImage& image, const std::vector<png_color>& palette, bool aspect,
               std::string& bytes) {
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
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (aspect)
    png_set_pHYs(png, info, PIXELS_PER_UNIT_ACROSS, PIXELS_PER_UNIT_DOWN, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (std::size_t y = 0; y < image.height; ++y)
    png_write_row(png, image.pixels.data() + y * image.width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Encodes and writes the picture. Replaced as the element file is: written
// beside the target and renamed over it, so a reader never sees half a
// picture and a failed write leaves the old one; the file layer's error
// names the reason, in the system's words when `systemWords` and the system
// gave one.
bool writePicture(const PaletteImage& image, bool aspect, const std::string& path,
                  std::string* reason, bool systemWords) {
  const bool sound = !image.palette.empty() && image.palette.size() <= 256 && image.width > 0 &&
                     image.height > 0 &&
                     image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
  std::string bytes;
  if (!sound || !encodePng(image, pngPalette(image.palette), aspect, bytes)) {
    if (reason) *reason = std::string(errors::DEVICE_IO_ERROR);
    return false;
  }
  try {
    OutputFile file = openOutputReplacing(path);
    writeBytes(file, bytes);
    closeOutput(file);
  } catch (const RunTimeError& error) {
    if (reason)
      *reason =
          systemWords && error.systemError != 0 ? std::strerror(error.systemError) : error.text;
    return false;
  }
  return true;
}

}  // namespace

bool writePalettePng(const PaletteImage& image, const std::string& path, std::string* reason) {
  return writePicture(image, false, path, reason, true);
}

bool palettePngBytes(const PaletteImage& image, std::string& bytes) {
  const bool sound = !image.palette.empty() && image.palette.size() <= 256 && image.width > 0 &&
                     image.height > 0 &&
                     image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
  return sound && encodePng(image, pngPalette(image.palette), false, bytes);
}

bool writeScreenPng(const Screen& screen, const std::string& path, std::string* reason) {
  PaletteImage image;
  image.width = Screen::WIDTH;
  image.height = Screen::HEIGHT;
  image.palette.assign(PALETTE.begin(), PALETTE.end());
  image.pixels = screenPicture(screen);
  return writePicture(image, true, path, reason, false);
}

}  // namespace korvel
