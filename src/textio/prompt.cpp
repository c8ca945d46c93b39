/*
 * A prompt is a loop around editLine, which feeds keys from waitKey into a LineEditor until Enter
 * and returns the line; takeAnswer then accepts it as one item or the prompt is shown again. The
 * editor holds the text and the screen place of each character side by side, since a line may wrap
 * over several rows and scroll the screen while it is typed. Each change of the text goes through
 * repaint, and placeCursor then puts the screen cursor back at the editing position.
 */
#include "textio/prompt.h"

#include <vector>

#include "textio/framebuffer.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace korvel {

namespace {

constexpr std::size_t LINE_LIMIT = 255;

struct Place {
  int row, column;
};

// The line being edited and where each of its characters stands on the
// screen; `at` has one entry more than the line: where the next one goes.
struct LineEditor {
  Screen& s;
  std::string line;
  std::vector<Place> at;
  std::size_t cursor = 0;
  bool inserting = true;

  explicit LineEditor(Screen& screen) : s(screen) { at.push_back({s.row, s.column}); }

  void blankCell(Place p) {
    // Characters that scrolled off the top have rows below 1, and there is no cell left to blank
    // for them.
    if (p.row < 1 || p.row > Screen::ROWS || p.column < 1 || p.column > Screen::COLUMNS) return;
    cellAt(s, p.row, p.column) = Cell{' ', static_cast<std::uint8_t>(s.colour)};
    if (s.graphics) paintCell(s, p.row, p.column);
  }

  // Shows the line again from index `from`, after it changed there; the
  // cells of characters that are gone are blanked.
  void repaint(std::size_t from) {
    // The old places are needed to blank the old cells, so this comes before the resize. The last
    // entry is skipped because no character stands there.
    for (std::size_t k = from; k + 1 < at.size(); ++k) blankCell(at[k]);
    s.row = at[from].row < 1 ? 1 : at[from].row;
    s.column = at[from].column;
    at.resize(from + 1);
    for (std::size_t k = from; k < line.size(); ++k) {
      const std::size_t scrolled = s.scrolledOff.size();
      putCharacter(s, static_cast<std::uint8_t>(line[k]));
      // A character that wraps at the end of row 24 scrolls the screen. The growth of scrolledOff
      // tells by how many rows, and the places stored so far move up with the text.
      if (s.scrolledOff.size() != scrolled) {
        const int by = static_cast<int>(s.scrolledOff.size() - scrolled);
        for (Place& p : at) p.row -= by;
      }
      // The place is read back after the write because the character may have wrapped: from row 5,
      // column 81 it lands on row 6, column 1 and leaves the cursor at column 2.
      at[k] = {s.row, s.column - 1};
      at.push_back({s.row, s.column});
    }
    ++s.version;
  }

  void placeCursor() {
    const Place p = at[cursor];
    s.row = p.row < 1 ? 1 : p.row;
    s.column = p.column;
    ++s.version;
  }

  // False when the line is full.
  bool type(char c) {
    // At the end of the line there is nothing to overwrite, so the character is added in either
    // mode and the length limit applies.
    if (inserting || cursor == line.size()) {
      if (line.size() >= LINE_LIMIT) return false;
      line.insert(cursor, 1, c);
    } else {
      line[cursor] = c;
    }
    repaint(cursor);
    ++cursor;
    return true;
  }

  // Handles one key; true when it was Enter.
  bool key(const std::string& k) {
    if (k == keys::ENTER) return true;
    if (k == keys::BACKSPACE) {
      if (cursor > 0) {
        line.erase(--cursor, 1);
        repaint(cursor);
      }
    } else if (k == keys::DELETE) {
      if (cursor < line.size()) {
        line.erase(cursor, 1);
        repaint(cursor);
      }
    } else if (k == keys::LEFT) {
      if (cursor > 0) --cursor;
    } else if (k == keys::RIGHT) {
      if (cursor < line.size()) ++cursor;
    } else if (k == keys::INSERT) {
      inserting = !inserting;
    } else if (k == keys::TAB) {
      // Tab types at least one blank and goes on to the next multiple of 8 in the line, not on the
      // screen: from index 3 it types 5 blanks, from 8 it types 8. A full line stops it.
      while (type(' ') && cursor % 8 != 0) {
      }
    } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32) {
      type(k[0]);
    }
    // repaint leaves the screen cursor behind the last character, so it is set back after each
    // key.
    placeCursor();
    return false;
  }
};

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The one answer of a line, or false when more than one item was typed.
bool takeAnswer(const std::string& line, std::string& answer) {
  // A quoted item may hold commas: "a,b" in quotes is one answer, while a,b without them stops at
  // the comma and returns false. A quote that is not closed takes the rest of the line.
  std::size_t i = 0;
  while (i < line.size() && (isBlankOrTab(line[i]) || line[i] == '\n')) ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string::npos) {
      answer = line.substr(i + 1);
      return true;
    }
    answer = line.substr(i + 1, close - i - 1);
    i = close + 1;
  } else {
    std::size_t end = line.find(',', i);
    if (end == std::string::npos) end = line.size();
    answer = line.substr(i, end - i);
    // For an empty answer find_last_not_of gives npos, and adding 1 wraps to 0, so the erase is
    // still valid.
    answer.erase(answer.find_last_not_of(' ') + 1);
    i = end;
  }
  while (i < line.size() && isBlankOrTab(line[i])) ++i;
  return i == line.size();
}

}  // namespace

std::string editLine(Pc& pc) {
  LineEditor editor(pc.screen);
  try {
    while (!editor.key(waitKey(pc))) {
    }
  } catch (const RunTimeError& error) {
    if (error.text == errors::BREAK) {
      // Break may come with the cursor inside the line; its text is written after the last
      // character, not over the line.
      editor.cursor = editor.line.size();
      editor.placeCursor();
      writeText(pc.screen, errors::BREAK);
    }
    throw;
  }
  // Enter may also come in mid-line; the line end must start from the last row of a wrapped line.
  editor.cursor = editor.line.size();
  editor.placeCursor();
  lineEnd(pc.screen);
  return editor.line;
}

std::string promptLine(Pc& pc, std::string_view prompt) {
  for (;;) {
    writeText(pc.screen, prompt);
    writeText(pc.screen, "? ");
    const std::string line = editLine(pc);
    std::string answer;
    if (takeAnswer(line, answer)) return answer;
    // editLine has already ended its line, so this one leaves an empty row above the message.
    lineEnd(pc.screen);
    writeText(pc.screen, "Redo from start");
    lineEnd(pc.screen);
  }
}

}  // namespace korvel
