/*
 * In text mode the grid is painted cell by cell into a scratch screen, so the const model it is
 * given stays unchanged.
 */
#include "textio/screen_picture.h"

#include "textio/framebuffer.h"

namespace korvel {

std::vector<std::uint8_t> screenPicture(const Screen& s) {
  if (hasFramebuffer(s)) return s.pixels;
  Screen painted;
  painted.rows = s.rows;
  painted.graphics = true;
  painted.pixels.assign(Screen::WIDTH * Screen::HEIGHT, 0);
  for (int r = 1; r <= Screen::ROWS; ++r)
    for (int c = 1; c <= Screen::COLUMNS; ++c) paintCell(painted, r, c);
  return std::move(painted.pixels);
}

}  // namespace korvel
