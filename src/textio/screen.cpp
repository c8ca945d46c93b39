/*
 * Text reaches the grid through putCharacter, which wraps and scrolls by way of lineEnd and
 * repaints the pixels of the cell in graphics mode. Rows about to leave the screen are first
 * copied to scrolledOff and, when set, to history. Changes to the cells or the cursor raise
 * version; setColour does not, as it affects later characters alone.
 */
#include "textio/screen.h"

#include <algorithm>

#include "textio/framebuffer.h"

namespace korvel {

namespace {

void blankRow(TextRow& row, int colour) {
  for (Cell& c : row) c = Cell{' ', static_cast<std::uint8_t>(colour)};
}

// Rows 1 to 24 move up by one; row 24 becomes blank, row 25 stays.
void scrollTextArea(Screen& s) {
  // The top row must be saved before the move below overwrites it.
  s.scrolledOff.push_back(s.rows[0]);
  if (s.history) s.history->push_back(s.rows[0]);
  std::move(s.rows.begin() + 1, s.rows.begin() + Screen::SCROLL_ROWS, s.rows.begin());
  blankRow(s.rows[Screen::SCROLL_ROWS - 1], 7);
  if (s.graphics) scrollPixels(s);
}

}  // namespace

void clearScreen(Screen& s) {
  // The rows showing leave the screen as a terminal's own clear lets them:
  // into the scrollback, down to the last one that holds text.
  const auto blank = [](const TextRow& r) {
    return std::all_of(r.begin(), r.end(), [](const Cell& c) { return c.code == ' '; });
  };
  // Ends up one past the last row with text, so blank rows between texts are kept and those below
  // are not.
  auto last = s.rows.end();
  while (last != s.rows.begin() && blank(*(last - 1))) --last;
  s.scrolledOff.insert(s.scrolledOff.end(), s.rows.begin(), last);
  if (s.history) s.history->insert(s.history->end(), s.rows.begin(), last);
  for (TextRow& r : s.rows) blankRow(r, 7);
  s.row = 1;
  s.column = 1;
  if (s.graphics) clearPixels(s);
  ++s.version;
}

void locate(Screen& s, int row, int column) {
  s.row = std::clamp(row, 1, Screen::ROWS);
  s.column = std::clamp(column, 1, Screen::COLUMNS);
  ++s.version;
}

void setColour(Screen& s, int colour) { s.colour = colour & 15; }

void lineEnd(Screen& s) {
  // From row 25 the cursor also ends on row 24, inside the scrolling area.
  if (s.row >= Screen::SCROLL_ROWS) {
    scrollTextArea(s);
    s.row = Screen::SCROLL_ROWS;
  } else {
    ++s.row;
  }
  s.column = 1;
  ++s.version;
}

void putCharacter(Screen& s, std::uint8_t code) {
  // The wrap waits for the next character: filling column 80 of row 24 does not scroll yet.
  if (s.column > Screen::COLUMNS) lineEnd(s);
  cellAt(s, s.row, s.column) = Cell{code, static_cast<std::uint8_t>(s.colour)};
  if (s.graphics) paintCell(s, s.row, s.column);
  ++s.column;
  ++s.version;
}

void writeText(Screen& s, std::string_view text) {
  for (char c : text) putCharacter(s, static_cast<std::uint8_t>(c));
}

std::string rowText(const Screen& s, int row) {
  std::string text;
  for (const Cell& c : s.rows[static_cast<std::size_t>(row - 1)])
    text.push_back(static_cast<char>(c.code));
  // On a blank row npos + 1 wraps to 0 and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace korvel
