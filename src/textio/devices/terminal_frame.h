// Frame diffing for a text terminal: what the terminal's top 25 rows show,
// and the xterm/ANSI output that brings them to a new picture of the model,
// sending only the cells that changed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "textio/devices/cell_view.h"
#include "textio/screen.h"

namespace korvel {

// What the terminal can show.
struct TerminalStyle {
  bool colour = true;  // colour sequences at all (none under NO_COLOR)
  bool utf8 = true;    // glyphs beyond ASCII (else ASCII stand-ins)
};

using FrameRow = std::array<ViewCell, Screen::COLUMNS>;

struct TerminalFrame {
  TerminalStyle style;
  int terminalRows = Screen::ROWS;  // the terminal's height, for scrolling
  std::array<FrameRow, Screen::ROWS> cells{};
  // The model's text row each terminal row was last drawn from, where the
  // row has not changed since: an unchanged model row needs no diff.
  std::array<TextRow, Screen::ROWS> rowDrawn{};
  std::array<bool, Screen::ROWS> rowKnown{};
  int cursorRow = -1;  // where the terminal's cursor is (0-based), -1 unknown
  int cursorColumn = -1;
  int colour = -1;          // the foreground in effect, -1 the terminal's default
  bool background = false;  // the black background is in effect
  std::string out;          // output not yet written to the terminal
};

// A new frame for a terminal whose rows are blank in its default colours.
TerminalFrame makeTerminalFrame(TerminalStyle style, int terminalRows);
// What a cell of the model looks like on this terminal.
ViewCell terminalCell(ViewCell v, const TerminalStyle& style);
// Cursor move to a 0-based row and column.
void appendMove(std::string& out, int row, int column);

// Draws the cells of row r (0-based) that differ from `target`.
void drawRow(TerminalFrame& f, int r, const FrameRow& target);
// Brings the terminal's top rows to the model and leaves the cursor where
// the model has it.
void drawModel(TerminalFrame& f, const Screen& screen);
// Rows that left the model go into the terminal's scrollback, in order:
// they are drawn at the top of the terminal and scrolled off it.
void flushScrolledOff(TerminalFrame& f, const std::vector<TextRow>& rows);
// Back to the terminal's default colours.
void resetColour(TerminalFrame& f);
// The terminal's rows are blank in its default colours now (after a clear,
// or after the terminal's contents were pushed off).
void forgetFrame(TerminalFrame& f);
// Clears the terminal's screen.
void clearTerminal(TerminalFrame& f);
// Makes room for the model: the first time, what the terminal showed goes
// into its scrollback; later, when `clear`, the terminal is cleared.
void prepareTerminal(TerminalFrame& f, bool first, bool clear);
// Clears the terminal and asks, wrapped to its width, for a terminal of
// at least 80x25.
void drawSizeNotice(TerminalFrame& f, int columns, int rows);

}  // namespace korvel
