// The terminal view on a real pseudo-terminal: what it draws of the model,
// in which colours, only what changed, and the rows it sends to the
// scrollback.
#include "textio/devices/terminal_view.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_pty.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

using namespace std::chrono_literals;
using testing::TerminalViewTest;
using testing::withoutSequences;

// Only sequences of the view itself reach the terminal: every code of the
// model, control codes included, arrives as a printable glyph.
TEST_F(TerminalViewTest, ModelCodesNeverReachTheTerminalAsControls) {
  TerminalView view(slave_, slave_);
  view.present(screen_);
  output();
  for (int code = 0; code < 256; ++code) {
    locate(screen_, 1 + code / 80, 1 + code % 80);
    putCharacter(screen_, static_cast<std::uint8_t>(code));
  }
  view.present(screen_);
  std::string out = output();
  std::string rest = withoutSequences(out);
  for (char c : rest) {
    auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << int(b);
  }
  EXPECT_NE(rest.find("\xC3\xA9"), std::string::npos);      // 130
  EXPECT_NE(rest.find("\xE2\x86\x90"), std::string::npos);  // 27
  EXPECT_NE(rest.find("\xE2\x8C\x82"), std::string::npos);  // 127
}

// The final bytes of the "ESC [ ... final" sequences of terminal output.
std::string sequenceFinals(const std::string& out) {
  std::string finals;
  for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    std::size_t j = i + 2;
    while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E)) ++j;
    if (j < out.size()) finals.push_back(out[j]);
  }
  return finals;
}

// A terminal without colours or without UTF-8: every code of the model,
// in every colour, arrives without colour sequences, or as printable ASCII.
TEST_F(TerminalViewTest, PlainTerminalsGetAsciiOrNoColours) {
  for (const TerminalStyle style : {TerminalStyle{false, true}, TerminalStyle{true, false}}) {
    Screen screen;
    TerminalView view(slave_, slave_, style);
    view.present(screen);
    output();
    for (int code = 0; code < 256; ++code) {
      locate(screen, 1 + code / 80, 1 + code % 80);
      setColour(screen, code % 16);
      putCharacter(screen, static_cast<std::uint8_t>(code));
    }
    view.present(screen);
    const std::string out = output();
    const std::string rest = withoutSequences(out);
    EXPECT_EQ(sequenceFinals(out).find('m') == std::string::npos, !style.colour);
    if (!style.utf8) {
      for (char c : rest)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(static_cast<unsigned char>(c));
      EXPECT_NE(rest.find("Cue"), std::string::npos);  // 128 to 130
    } else {
      EXPECT_NE(rest.find("\xC3\xA9"), std::string::npos);  // 130
    }
  }
}

TEST_F(TerminalViewTest, ColoursAsTerminalColours) {
  TerminalView view(slave_, slave_);
  view.present(screen_);
  output();
  const char* expected[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                              "90", "94", "92", "96", "91", "95", "93", "97"};
  for (int colour = 0; colour < 16; ++colour) {
    locate(screen_, 3, 1 + colour);
    setColour(screen_, colour);
    putCharacter(screen_, 'X');
    view.present(screen_);
    EXPECT_NE(output().find(std::string("\x1b[") + expected[colour] + "mX"), std::string::npos)
        << "colour " << colour;
  }
}

TEST_F(TerminalViewTest, SendsOnlyWhatChanged) {
  TerminalView view(slave_, slave_);
  writeText(screen_, "first row");
  view.present(screen_);
  EXPECT_NE(output().find("first row"), std::string::npos);  // one blank needs no cursor move
  view.present(screen_);
  std::string unchanged = output();
  EXPECT_EQ(unchanged.find("first"), std::string::npos);
  locate(screen_, 10, 40);
  putCharacter(screen_, 'Q');
  view.present(screen_);
  std::string changed = output();
  EXPECT_NE(changed.find("\x1b[10;40HQ"), std::string::npos);
  EXPECT_EQ(changed.find("first"), std::string::npos);
}

TEST_F(TerminalViewTest, PumpShowsOnlyAChangedModel) {
  TerminalView view(slave_, slave_);
  KeyQueue keys;
  view.present(screen_);
  output();
  std::this_thread::sleep_for(40ms);
  view.pumpKeys(keys, screen_);
  EXPECT_EQ(output(), "");
  writeText(screen_, "computing");
  std::this_thread::sleep_for(40ms);
  view.pumpKeys(keys, screen_);
  EXPECT_NE(output().find("computing"), std::string::npos);
}

// Rows that left the top are written, in order, before the terminal scrolls,
// and are taken from the model.
TEST_F(TerminalViewTest, ScrolledRowsGoToTheScrollback) {
  TerminalView view(slave_, slave_);
  view.present(screen_);
  output();
  for (int i = 1; i <= 30; ++i) {
    writeText(screen_, "row-" + std::to_string(i));
    lineEnd(screen_);
  }
  ASSERT_EQ(screen_.scrolledOff.size(), 7u);
  view.present(screen_);
  EXPECT_TRUE(screen_.scrolledOff.empty());
  std::string out = output();
  std::size_t at = 0;
  for (int i = 1; i <= 30; ++i) {
    // "row-2" but not the start of "row-20"
    const std::string text = "row-" + std::to_string(i);
    std::size_t next = out.find(text, at);
    while (next != std::string::npos &&
           std::isdigit(static_cast<unsigned char>(out[next + text.size()])))
      next = out.find(text, next + 1);
    ASSERT_NE(next, std::string::npos) << "row " << i << " in " << out;
    at = next;
  }
  // The scroll itself: from the bottom row, one line feed per row.
  EXPECT_NE(out.find("\x1b[25;1H\n\n\n\n\n\n\n"), std::string::npos);
}

// A clear lets the rows showing go into the scrollback first, down to the
// last row with text.
TEST_F(TerminalViewTest, ClearedRowsGoToTheScrollback) {
  TerminalView view(slave_, slave_);
  for (int row : {1, 2, 3, 8}) {
    locate(screen_, row, 1);
    writeText(screen_, "shown-" + std::to_string(row));
  }
  view.present(screen_);
  output();
  clearScreen(screen_);
  writeText(screen_, "after");
  view.present(screen_);
  std::string out = output();
  // Rows 1 to 8 are already on the terminal's top rows: only the scroll.
  EXPECT_NE(out.find("\x1b[25;1H\n\n\n\n\n\n\n\n\x1b"), std::string::npos) << out;
  EXPECT_EQ(out.find("\n\n\n\n\n\n\n\n\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("shown"), std::string::npos);
  EXPECT_NE(out.find("after"), std::string::npos);
  // Nothing left to scroll away when the screen is cleared again at once.
  clearScreen(screen_);
  clearScreen(screen_);
  EXPECT_EQ(screen_.scrolledOff.size(), 1u);
}

}  // namespace
}  // namespace korvel
