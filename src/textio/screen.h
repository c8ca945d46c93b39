// The screen model: the 80x25 text console of 8-bit character codes with a
// colour each, its cursor rules, and the 640x200 sixteen-colour framebuffer
// of the graphics mode. The model decides everything a user can see; the
// devices only show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t colour = 7;
  bool operator==(const Cell&) const = default;
};

using TextRow = std::array<Cell, 80>;

struct Screen {
  static constexpr int ROWS = 25;
  static constexpr int COLUMNS = 80;
  static constexpr int SCROLL_ROWS = 24;  // a line end scrolls rows 1 to 24
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 200;

  std::array<TextRow, ROWS> rows{};
  int row = 1;     // 1..25
  int column = 1;  // 1..81; 81 means "waiting past the end of the row"
  int colour = 7;  // text colour 0..15

  // Graphics mode: pixels hold colour indices 0..15, row-major, 640 per row.
  bool graphics = false;
  std::vector<std::uint8_t> pixels;

  // Rows that left the screen since a device last took them: scrolled off
  // the top of the text area, or still holding text when the screen was
  // cleared. The terminal view moves them into the terminal's scrollback.
  mutable std::vector<TextRow> scrolledOff;  // a view takes them from a const Screen
  // When set, every row that leaves the screen is appended here too, so a
  // headless run can be read back whole.
  std::vector<TextRow>* history = nullptr;
  // Raised by every change, so a device can tell when to draw.
  std::uint64_t version = 0;
};

// The cell at row 1..25, column 1..80.
inline Cell& cellAt(Screen& s, int row, int column) {
  return s.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
inline const Cell& cellAt(const Screen& s, int row, int column) {
  return s.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Clears the text grid (and the framebuffer in graphics mode); cursor to 1,1.
void clearScreen(Screen& s);
// Moves the cursor; rows 1..25, columns 1..80 (others are clamped).
void locate(Screen& s, int row, int column);
void setColour(Screen& s, int colour);
// Puts one character (code 32 and above) at the cursor and moves right.
void putCharacter(Screen& s, std::uint8_t code);
// Line end: column 1 of the next row; on row 24 or 25 rows 1 to 24 scroll.
void lineEnd(Screen& s);
// Writes every byte of text with putCharacter (control bytes included as
// their codes; no interpretation).
void writeText(Screen& s, std::string_view text);
// The text of one row (1..25) with trailing blanks removed.
std::string rowText(const Screen& s, int row);

}  // namespace korvel
