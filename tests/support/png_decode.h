// Reads a palette PNG with libpng, without any transform, so its bytes are
// colour indices: the independent decoder of the picture tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace korvel::testing {

struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> indices;
  // The pHYs chunk: pixels per unit across and down, and the unit.
  bool hasPhysicalSize = false;
  png_uint_32 pixelsPerUnitX = 0, pixelsPerUnitY = 0;
  int unit = -1;
};

inline DecodedPng decodePng(std::FILE* in) {
  DecodedPng d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodedPng{};
  }
  png_init_io(png, in);
  png_read_info(png, info);
  int interlace, compression, filter;
  png_get_IHDR(png, info, &d.width, &d.height, &d.bitDepth, &d.colourType, &interlace, &compression,
               &filter);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count))
    d.palette.assign(colours, colours + static_cast<std::size_t>(count));
  d.hasPhysicalSize =
      png_get_pHYs(png, info, &d.pixelsPerUnitX, &d.pixelsPerUnitY, &d.unit) & PNG_INFO_pHYs;
  d.indices.resize(static_cast<std::size_t>(d.width) * d.height);
  for (png_uint_32 y = 0; y < d.height; ++y)
    png_read_row(png, d.indices.data() + y * d.width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

inline DecodedPng decodePng(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return DecodedPng{};
  DecodedPng d = decodePng(in);
  std::fclose(in);
  return d;
}

}  // namespace korvel::testing
