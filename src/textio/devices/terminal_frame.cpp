#include "textio/devices/terminal_frame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korvel {

namespace {

// CGA colour numbers to ANSI colour numbers (blue and red, cyan and yellow
// swap places).
constexpr std::array<int, 8> ANSI_OF_CGA = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell the view has not painted: blank in the terminal's default colours.
// In colour it differs from every cell of the model, which all have a
// black background.
constexpr ViewCell UNPAINTED{U' ', 0xFF};
constexpr ViewCell BLANK{U' ', 7};

void appendNumber(std::string& out, int n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out.push_back(digits[--k]);
}

void appendColour(std::string& out, int colour) {
  out += "\x1b[";
  appendNumber(out,
               30 + ANSI_OF_CGA[static_cast<std::size_t>(colour & 7)] + ((colour & 8) ? 60 : 0));
  out.push_back('m');
}

ViewCell unpainted(const TerminalFrame& f) { return f.style.colour ? UNPAINTED : BLANK; }

FrameRow unpaintedRow(const TerminalFrame& f) {
  FrameRow r;
  r.fill(unpainted(f));
  return r;
}

// Every cell of the model is drawn on black, as the PC shows it, so that
// its colours keep their contrast on a terminal with a light background.
void useBackground(TerminalFrame& f) {
  if (!f.style.colour || f.background) return;
  f.out += "\x1b[40m";
  f.background = true;
}

// Cells cursorColumn..c-1 of row r as the terminal shows them, when that
// is a shorter way to reach cell c than a cursor move.
bool bridgeTo(TerminalFrame& f, int r, int c) {
  if (f.cursorRow != r || f.cursorColumn < 0 || f.cursorColumn > c || c - f.cursorColumn > 6)
    return false;
  const FrameRow& row = f.cells[static_cast<std::size_t>(r)];
  for (int k = f.cursorColumn; k < c; ++k) {
    const ViewCell& v = row[static_cast<std::size_t>(k)];
    if (v.glyph >= 0x80 || v == UNPAINTED || (v.glyph != U' ' && v.colour != f.colour))
      return false;
  }
  for (int k = f.cursorColumn; k < c; ++k)
    f.out.push_back(static_cast<char>(row[static_cast<std::size_t>(k)].glyph));
  f.cursorColumn = c;
  return true;
}

void drawCell(TerminalFrame& f, int r, int c, ViewCell v) {
  useBackground(f);
  if ((f.cursorRow != r || f.cursorColumn != c) && !bridgeTo(f, r, c)) appendMove(f.out, r, c);
  if (f.style.colour && v.glyph != U' ' && v.colour != f.colour) {
    appendColour(f.out, v.colour);
    f.colour = v.colour;
  }
  appendUtf8(f.out, v.glyph);
  f.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
  f.cursorRow = r;
  // A terminal may give a non-ASCII glyph another width: place the next
  // cell explicitly.
  f.cursorColumn = v.glyph < 0x80 ? c + 1 : -1;
}

// Scrolls the whole terminal up by n rows (n <= 25): its top rows go into
// the scrollback, rows blank in the default colours come in at the bottom.
void scrollTerminal(TerminalFrame& f, int n) {
  resetColour(f);
  appendMove(f.out, f.terminalRows - 1, 0);
  f.out.append(static_cast<std::size_t>(n), '\n');
  f.cursorRow = f.cursorColumn = -1;
  std::move(f.cells.begin() + n, f.cells.end(), f.cells.begin());
  std::fill(f.cells.end() - n, f.cells.end(), unpaintedRow(f));
  f.rowKnown.fill(false);
}

// The words of `text` in lines of at most `width` characters; a word
// longer than a line is cut.
std::vector<std::string> wrapped(const std::string& text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > w) {
      lines.push_back(word.substr(0, w));
      word.erase(0, w);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TerminalFrame makeTerminalFrame(TerminalStyle style, int terminalRows) {
  TerminalFrame f;
  f.style = style;
  f.terminalRows = terminalRows;
  forgetFrame(f);
  return f;
}

ViewCell terminalCell(ViewCell v, const TerminalStyle& style) {
  if (!style.utf8) v.glyph = static_cast<unsigned char>(asciiStandIn(v.glyph));
  // A blank looks the same in every colour: keep one form so the diff
  // skips it; without colours, every cell has one colour.
  if (v.glyph == U' ' || !style.colour) v.colour = 7;
  return v;
}

void appendMove(std::string& out, int row, int column) {
  out += "\x1b[";
  appendNumber(out, row + 1);
  out.push_back(';');
  appendNumber(out, column + 1);
  out.push_back('H');
}

void drawRow(TerminalFrame& f, int r, const FrameRow& target) {
  f.rowKnown[static_cast<std::size_t>(r)] = false;
  const FrameRow& row = f.cells[static_cast<std::size_t>(r)];
  for (int c = 0; c < Screen::COLUMNS; ++c)
    if (row[static_cast<std::size_t>(c)] != target[static_cast<std::size_t>(c)])
      drawCell(f, r, c, target[static_cast<std::size_t>(c)]);
}

void drawModel(TerminalFrame& f, const Screen& screen) {
  const TerminalStyle style = f.style;
  for (int r = 0; r < Screen::ROWS; ++r) {
    const auto k = static_cast<std::size_t>(r);
    FrameRow target;
    if (screen.graphics) {
      for (int c = 0; c < Screen::COLUMNS; ++c)
        target[static_cast<std::size_t>(c)] = terminalCell(viewCell(screen, r + 1, c + 1), style);
      drawRow(f, r, target);
      continue;
    }
    // Text mode: a row of the model as it was last drawn shows as it did.
    const TextRow& row = screen.rows[k];
    if (f.rowKnown[k] && f.rowDrawn[k] == row) continue;
    for (std::size_t c = 0; c < target.size(); ++c)
      target[c] = terminalCell(
          ViewCell{cp437Glyph(row[c].code), static_cast<std::uint8_t>(row[c].colour & 15)}, style);
    drawRow(f, r, target);
    f.rowDrawn[k] = row;
    f.rowKnown[k] = true;
  }
  appendMove(f.out, screen.row - 1, std::min(screen.column, Screen::COLUMNS) - 1);
  f.cursorRow = f.cursorColumn = -1;
}

void flushScrolledOff(TerminalFrame& f, const std::vector<TextRow>& rows) {
  std::size_t i = 0;
  while (i < rows.size()) {
    const int n = static_cast<int>(std::min<std::size_t>(rows.size() - i, Screen::ROWS));
    for (int r = 0; r < n; ++r) {
      const TextRow& row = rows[i + static_cast<std::size_t>(r)];
      FrameRow target;
      for (std::size_t c = 0; c < target.size(); ++c)
        target[c] = terminalCell(
            ViewCell{cp437Glyph(row[c].code), static_cast<std::uint8_t>(row[c].colour & 15)},
            f.style);
      drawRow(f, r, target);
    }
    scrollTerminal(f, n);
    i += static_cast<std::size_t>(n);
  }
}

void resetColour(TerminalFrame& f) {
  if (f.colour != -1 || f.background) f.out += "\x1b[0m";
  f.colour = -1;
  f.background = false;
}

void forgetFrame(TerminalFrame& f) {
  f.cells.fill(unpaintedRow(f));
  f.rowKnown.fill(false);
  f.colour = -1;
  f.background = false;
  f.cursorRow = f.cursorColumn = -1;
}

void clearTerminal(TerminalFrame& f) {
  if (f.style.colour) f.out += "\x1b[0m";
  f.out += "\x1b[H\x1b[2J";
  forgetFrame(f);
}

void drawSizeNotice(TerminalFrame& f, int columns, int rows) {
  clearTerminal(f);
  const std::string notice = "Please enlarge the terminal to 80x25 for KORVEL (now " +
                             std::to_string(columns) + "x" + std::to_string(rows) + ")";
  const std::vector<std::string> lines = wrapped(notice, columns);
  for (std::size_t k = 0; k < lines.size() && static_cast<int>(k) < rows; ++k) {
    if (k > 0) appendMove(f.out, static_cast<int>(k), 0);
    f.out += lines[k];
  }
  f.cursorRow = f.cursorColumn = -1;
}

void prepareTerminal(TerminalFrame& f, bool first, bool clear) {
  if (first) {
    // Push what the terminal showed into its scrollback.
    if (f.style.colour) f.out += "\x1b[0m";
    appendMove(f.out, f.terminalRows - 1, 0);
    f.out.append(static_cast<std::size_t>(f.terminalRows), '\n');
    forgetFrame(f);
  } else if (clear) {
    clearTerminal(f);
  }
}

}  // namespace korvel
