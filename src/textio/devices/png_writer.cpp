#include "textio/devices/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include "textio/files.h"
#include "textio/font8x8.h"
#include "textio/run_time_error.h"

namespace korvel {

namespace {

// The file being written and the errno of its first failed call, which
// names the reason of a failure. libpng's own messages are never printed.
struct WriteState {
  std::FILE* out = nullptr;
  int error = 0;
};

WriteState& stateOf(png_structp png) { return *static_cast<WriteState*>(png_get_io_ptr(png)); }

// libpng's error handler must not return: back to the setjmp in writePng.
// Nothing with a destructor lives in the frames it jumps over.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings change nothing in the picture written; they are dropped.
void onPngWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  WriteState& state = stateOf(png);
  if (std::fwrite(data, 1, length, state.out) != length) {
    if (!state.error) state.error = errno;
    png_error(png, "write failed");
  }
}

void flushBytes(png_structp png) {
  WriteState& state = stateOf(png);
  if (std::fflush(state.out) != 0) {
    if (!state.error) state.error = errno;
    png_error(png, "flush failed");
  }
}

// Writes the picture to an open file; false on any libpng or write error.
bool writePng(WriteState& state, const std::vector<std::uint8_t>& picture) {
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
  png_set_write_fn(png, &state, writeBytes, flushBytes);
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

// The reason of a failed write in the words of the program's file errors.
std::string reasonOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return std::string(errors::DISK_FULL);
    case EACCES:
    case EPERM:
    case EROFS:
      return std::string(errors::PERMISSION_DENIED);
    case ENOENT:
    case ENOTDIR:
      return std::string(errors::PATH_NOT_FOUND);
    default:
      return std::string(errors::DEVICE_IO_ERROR);
  }
}

// The encoded bytes of a palette picture go to memory; the file is written
// from there through the file layer's atomic replacement.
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

// The picture as PNG bytes, with its palette in libpng's form; false on
// any libpng error. Nothing with a destructor is made here, so the jump
// back from libpng's error handler skips none.
bool encodePalettePng(const PaletteImage& image, const png_color* palette, std::string& bytes) {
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
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size()));
  png_write_info(png, info);
  for (std::size_t y = 0; y < image.height; ++y)
    png_write_row(png, image.pixels.data() + y * image.width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePalettePng(const PaletteImage& image, const std::string& path, std::string* reason) {
  const bool sound = !image.palette.empty() && image.palette.size() <= 256 && image.width > 0 &&
                     image.height > 0 &&
                     image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
  std::vector<png_color> palette(image.palette.size());
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    palette[i].red = static_cast<png_byte>(image.palette[i] >> 16);
    palette[i].green = static_cast<png_byte>(image.palette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(image.palette[i]);
  }
  std::string bytes;
  if (!sound || !encodePalettePng(image, palette.data(), bytes)) {
    if (reason) *reason = std::string(errors::DEVICE_IO_ERROR);
    return false;
  }
  OutputFile file;
  try {
    file = openOutputReplacing(path);
    writeBytes(file, bytes);
    closeOutput(file);
  } catch (const RunTimeError& error) {
    abandonOutput(file);
    if (reason) *reason = error.text;
    return false;
  }
  return true;
}

bool writeScreenPng(const Screen& screen, const std::string& path, std::string* reason) {
  const std::vector<std::uint8_t> picture = screenPicture(screen);
  // Written beside the target and renamed over it, so a reader never sees
  // half a picture and a failed write leaves the old one.
  const std::string temporary = path + ".tmp";
  WriteState state;
  state.out = std::fopen(temporary.c_str(), "wb");
  if (!state.out) {
    if (reason) *reason = reasonOf(errno);
    return false;
  }
  bool ok = writePng(state, picture);
  const auto failed = [&](bool callOk) {
    if (!callOk && !state.error) state.error = errno;
    return callOk;
  };
  ok = failed(std::fflush(state.out) == 0) && ok;
  ok = failed(fsync(fileno(state.out)) == 0) && ok;
  ok = failed(std::fclose(state.out) == 0) && ok;
  if (ok) ok = failed(std::rename(temporary.c_str(), path.c_str()) == 0);
  if (!ok) std::remove(temporary.c_str());
  if (!ok && reason) *reason = reasonOf(state.error);
  return ok;
}

}  // namespace korvel
