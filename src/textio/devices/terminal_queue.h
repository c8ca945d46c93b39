// What the terminal view has for a terminal that may take its output more
// slowly than the program makes it: rows bound for the scrollback not sent
// yet, and output the terminal has not taken yet. Both are bounded, so a
// terminal that falls behind costs neither memory nor waiting.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "textio/devices/terminal_tty.h"
#include "textio/screen.h"

namespace korvel {

struct TerminalQueue {
  // Rows kept for the scrollback while the terminal is behind, and rows
  // sent with one frame: one frame stays quick to take for a slow
  // terminal, so that what the program shows next is not held up long.
  static constexpr std::size_t BACKLOG_ROWS = 2000;
  static constexpr std::size_t FRAME_ROWS = 500;

  TerminalOutput output;
  std::deque<TextRow> backlog;
  long skippedRows = 0;  // rows dropped from the backlog since the last frame
  std::string pending;   // output not taken yet, from `written` on
  std::size_t written = 0;
  bool gone = false;  // the terminal has gone: output goes nowhere
};

// Moves the rows that left the model into the backlog; when more wait
// than it keeps, the oldest are dropped and counted.
void takeRows(TerminalQueue& q, std::vector<TextRow>& rows);
// Forgets the backlog (rows no terminal can show).
void dropRows(TerminalQueue& q);
// The rows of the next frame, oldest first: a row counting the rows
// dropped before them, when there were any, then at most FRAME_ROWS.
std::vector<TextRow> nextRows(TerminalQueue& q);
// The row that stands in the scrollback for `count` rows not shown.
TextRow skippedRowsNotice(long count);

// Output is waiting that the terminal has not taken.
bool behind(const TerminalQueue& q);
// Appends to the output (nothing when the terminal has gone).
void queueOutput(TerminalQueue& q, const std::string& out);
// Writes what the terminal takes now.
void sendSome(TerminalQueue& q);
// Writes everything, waiting for the terminal as long as it takes.
void sendAll(TerminalQueue& q);

}  // namespace korvel
