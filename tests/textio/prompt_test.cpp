/*
 * Feeds scripted keys to editLine and promptLine, then checks the returned text, the screen rows
 * and the cursor. Each test builds a Console, which joins a ScriptedDevice to a Pc, so the code
 * under test takes its keys from the script and writes to a screen the test can read back. The
 * script may also be filled in after construction, but it must be there before the call that waits
 * for keys. A script that ends without Enter makes editLine throw EndOfInput, which lets a test
 * see the cursor in mid-edit.
 */
#include <gtest/gtest.h>

#include "support/scripted_device.h"
#include "textio/pc.h"
#include "textio/prompt.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

// A console whose keys come from a script, one entry per wait.
struct Console {
  // pc.device points at this member, so a Console must stay where it was built: a copy's pc would
  // still use the first one's device.
  ScriptedDevice device;
  Pc pc;
  explicit Console(std::initializer_list<std::string> answers) {
    device.answers.assign(answers.begin(), answers.end());
    pc.device = &device;
  }
  std::string row(int r) const { return rowText(pc.screen, r); }
};

const std::string L = keys::LEFT, R = keys::RIGHT, BS = keys::BACKSPACE, DEL = keys::DELETE,
                  INS = keys::INSERT, TAB = keys::TAB;

// Insert starts off, so typing pushes text to the right. After it is pressed, keys replace what
// they meet and then extend the line: from behind the "a" of "abc", X and Y replace "bc" while Z
// and W are appended. Tab adds blanks up to the next multiple of 8, six after "ab" but eight after
// eight characters.
TEST(EditLine, Keys) {
  const struct {
    const char* name;
    std::string keys;
    std::string line;
  } cases[] = {
      {"plain", "abc", "abc"},
      {"insert in the middle", "abc" + L + L + "X", "aXbc"},
      {"overwrite after Insert", "abc" + INS + L + L + "XYZW", "aXYZW"},
      {"Insert toggles back", "abc" + INS + INS + L + "X", "abXc"},
      {"backspace", "abc" + BS + "d", "abd"},
      {"backspace in the middle", "abc" + L + BS, "ac"},
      {"backspace at the start", "ab" + L + L + BS + "X", "Xab"},
      {"delete", "abc" + L + L + DEL, "ac"},
      {"delete at the end", "abc" + DEL, "abc"},
      {"left stops at the start", "ab" + L + L + L + "X", "Xab"},
      {"right stops at the end", "ab" + R + R + "X", "abX"},
      {"tab to 8", "ab" + TAB + "c", "ab      c"},
      {"tab at a multiple of 8", "abcdefgh" + TAB + "i", "abcdefgh        i"},
      {"tab from the start", TAB + "x", "        x"},
      {"control keys ignored", "a\x01\n\x1b" + keys::HOME + keys::UP + "b", "ab"},
      {"codes to 255", "a\xe9\xff", "a\xe9\xff"},
  };
  for (const auto& c : cases) {
    Console con({c.keys + keys::ENTER});
    EXPECT_EQ(editLine(con.pc), c.line) << c.name;
    EXPECT_EQ(con.row(1), c.line) << c.name;  // the screen shows the line
    EXPECT_EQ(con.pc.screen.row, 2) << c.name;
    EXPECT_EQ(con.pc.screen.column, 1) << c.name;
  }
}

// The prompt fills columns 1 to 3 and "abcd" columns 4 to 7, so two steps left from column 8 give
// column 6.
TEST(EditLine, CursorFollowsTheEditingPosition) {
  Console con({"abcd" + L + L});
  writeText(con.pc.screen, "N? ");
  EXPECT_THROW(editLine(con.pc), EndOfInput);
  EXPECT_EQ(con.pc.screen.row, 1);
  EXPECT_EQ(con.pc.screen.column, 6);  // on the "c"
}

// Keys beyond the limit are dropped and Enter still works. After 250 characters a Tab would reach
// 256 with six blanks; it is cut to five, and the "c" finds no room.
TEST(EditLine, AtMost255Characters) {
  Console con({std::string(300, 'a') + keys::ENTER});
  EXPECT_EQ(editLine(con.pc), std::string(255, 'a'));
  Console tabs({std::string(250, 'b') + TAB + "c" + keys::ENTER});
  EXPECT_EQ(editLine(tabs.pc), std::string(250, 'b') + "     ");
}

// The 25 steps left cross from row 2 back into row 1. The first backspace removes the X and the
// second an "a", leaving 99: 78 beside the two-column prompt and 21 below.
TEST(EditLine, LongLineWrapsAndEditsAcrossRows) {
  Console con({});
  std::string keysTyped = std::string(100, 'a');
  for (int i = 0; i < 25; ++i) keysTyped += L;
  keysTyped += "X" + BS + BS + keys::ENTER;
  con.device.answers = {keysTyped};
  writeText(con.pc.screen, "? ");
  EXPECT_EQ(editLine(con.pc), std::string(99, 'a'));
  EXPECT_EQ(con.row(1), "? " + std::string(78, 'a'));
  EXPECT_EQ(con.row(2), std::string(21, 'a'));
  EXPECT_EQ(con.pc.screen.row, 3);
}

// The 81st character scrolls the screen, so the line then starts on row 23 and the editor has to
// follow it there. With the X it has 86 characters, 80 and 6, and Enter moves both rows up once
// more.
TEST(EditLine, ScrollingWhileTypingKeepsTheLineTogether) {
  Console con({});
  std::string keysTyped = std::string(85, 'a');
  for (int i = 0; i < 10; ++i) keysTyped += L;
  keysTyped += "X" + keys::ENTER;
  con.device.answers = {keysTyped};
  locate(con.pc.screen, 24, 1);
  const std::string line = editLine(con.pc);
  EXPECT_EQ(line, std::string(75, 'a') + "X" + std::string(10, 'a'));
  // Enter scrolled once more.
  EXPECT_EQ(con.row(22), std::string(75, 'a') + "X" + std::string(4, 'a'));
  EXPECT_EQ(con.row(23), std::string(6, 'a'));
  EXPECT_EQ(con.row(24), "");
  EXPECT_EQ(con.pc.screen.row, 24);
  EXPECT_EQ(con.pc.screen.column, 1);
}

// The cursor stands on the "b" when the break comes, yet "*Break*" must follow the whole line and
// not overwrite it. The keys after the break are not shown.
TEST(EditLine, BreakShowsBreakAndEndsTheProgram) {
  for (const std::string& breakKey : {keys::CTRL_C, keys::CTRL_BREAK}) {
    Console con({"ab" + L + breakKey + "cd"});
    writeText(con.pc.screen, "? ");
    try {
      editLine(con.pc);
      ADD_FAILURE() << "no break";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.text, errors::BREAK);
    }
    EXPECT_EQ(con.row(1), "? ab*Break*");
  }
}

// The answer loses its outer blanks, but the screen keeps the typed leading one, hence two blanks
// after the question mark.
TEST(PromptLine, ShowsThePromptAndTakesOneAnswer) {
  Console con({" -4 \r"});
  EXPECT_EQ(promptLine(con.pc, "Enter your UTC offset (Eastern time is -5)"), "-4");
  EXPECT_EQ(con.row(1), "Enter your UTC offset (Eastern time is -5)?  -4");
  EXPECT_EQ(con.pc.screen.row, 2);
  EXPECT_EQ(con.pc.screen.column, 1);
}

TEST(PromptLine, ItemRules) {
  const struct {
    std::string typed;
    std::string answer;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"MiXed case", "MiXed case"},
      {"\t x", "x"},
      {"x" + TAB, "x"},  // Tab typed blanks, and trailing blanks go
      {"\"a,b\"", "a,b"},
      {"  \"  a  \"  \t", "  a  "},
      {"\"open quote, to the end", "open quote, to the end"},
      {"\"\"", ""},
      {"say \"hi\"", "say \"hi\""},  // a quote inside an answer is kept
  };
  for (const auto& c : cases) {
    Console con({c.typed + "\r"});
    EXPECT_EQ(promptLine(con.pc, "Q"), c.answer) << c.typed;
    EXPECT_TRUE(con.device.answers.empty()) << c.typed;
  }
}

// A comma outside quotes or text behind a closing quote makes the answer more than one item, even
// when the items are empty, as in ",". The second script entry shows that the same comma is
// accepted inside quotes.
TEST(PromptLine, MoreThanOneItemIsAskedAgain) {
  for (const std::string wrong : {"a,b", "a,", ",", "\"a\" x", "\"a\",b"}) {
    Console con({wrong + "\r", "\"a,b\"\r"});
    EXPECT_EQ(promptLine(con.pc, "Satellite"), "a,b") << wrong;
    EXPECT_EQ(con.row(1), "Satellite? " + wrong) << wrong;
    EXPECT_EQ(con.row(2), "") << wrong;
    EXPECT_EQ(con.row(3), "Redo from start") << wrong;
    EXPECT_EQ(con.row(4), "Satellite? \"a,b\"") << wrong;
    EXPECT_EQ(con.pc.screen.row, 5) << wrong;
  }
}

}  // namespace
}  // namespace korvel
