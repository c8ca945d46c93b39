// What a text terminal shows for each cell of the screen model: a Unicode
// character and a colour. Text cells through code page 437; graphics cells
// as character graphics of their pixels.
#pragma once

#include <cstdint>
#include <string>

#include "textio/devices/code_page.h"
#include "textio/screen.h"

namespace korvel {

struct ViewCell {
  char32_t glyph = U' ';
  std::uint8_t colour = 7;
  bool operator==(const ViewCell&) const = default;
};

// The view of cell (row, column), 1-based.
ViewCell viewCell(const Screen& screen, int row, int column);
// UTF-8 of a code point.
void appendUtf8(std::string& out, char32_t c);

}  // namespace korvel
