/*
 * Chooses the character and colour of one screen cell and turns code points into UTF-8 bytes. In
 * graphics mode text wins over pixels: only a blank or zero code lets the pixels through.
 */
#include "textio/devices/cell_view.h"

#include "textio/devices/graphics_cells.h"

namespace korvel {

ViewCell viewCell(const Screen& screen, int row, int column) {
  const Cell& cell = cellAt(screen, row, column);
  // In graphics mode a cell without text shows the pixels beneath it.
  if (screen.graphics && (cell.code == ' ' || cell.code == 0))
    return graphicsViewCell(screen, row, column);
  // The mask keeps the colour within 0 to 15, whatever higher bits the cell carries.
  return ViewCell{cp437Glyph(cell.code), static_cast<std::uint8_t>(cell.colour & 15)};
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+2588 takes this branch and becomes E2 96 88.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace korvel
