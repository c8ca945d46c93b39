// Start-up: help screen, observer dialog, secondary site and the menu.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/session.h"

namespace korvel {
namespace {

using testing::Session;

// Plays scripted sessions and checks what they leave behind: screen rows, the transcript, the
// observer's settings and the text `run` returns. Answers are queued with `answer` before `run`
// uses them up, and the results are read after it returns. Five dialog answers come before the
// menu's, so a script that reaches the menu needs at least six. The mode table calls
// `outputModeOf` directly, without a session.
const char* const MENU = "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]? ";

// The 23 rows of the help screen, a line each in the fixture.
std::vector<std::string> helpRows() {
  std::istringstream in(Session::readFile(KORVEL_TEST_DATA "/help_screen.txt"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

TEST(Startup, HelpScreenThenDialogPromptsInOrder) {
  Session s;
  EXPECT_EQ(s.run(), "end of input");
  // Nothing answered: the help screen stands with the first prompt below it.
  const std::vector<std::string> help = helpRows();
  // Stops on a wrong count, since the loop would index past the end of a shorter vector.
  ASSERT_EQ(help.size(), 23u);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.row(r), help[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(s.row(24), "Enter your LATITUDE in tenths of a degree or so?");
  // The prompt's 48 characters and its trailing blank fill columns 1 to 49, so the cursor waits in
  // column 50.
  EXPECT_EQ(s.pc.screen.column, 50);
}

TEST(Startup, AllDialogPromptsAndTheMenu) {
  Session s;
  s.answer("", "", "", "", "", "q");
  EXPECT_EQ(s.run(), "quit");
  const std::string t = s.transcript();
  const char* const prompts[] = {
      "Enter your LATITUDE in tenths of a degree or so? ",
      "Enter your Longitude in tenths of a degree or so (positive)? ",
      "Enter your UTC offset (Eastern time is -5)? ",
      "IF this PC is on daylight savings time, enter Y? ",
      "If you have loaded a FRESH NASA TLE file named VISUAL.TXT, hit Y? ",
  };
  std::size_t at = 0;
  for (const char* p : prompts) {
    std::string trimmed(p);
    trimmed.pop_back();
    // Searching on from the last match checks the order too. The prompt's trailing blank is cut
    // because, after an empty answer, its transcript line ends at the question mark.
    at = t.find(trimmed + "\n", at);
    ASSERT_NE(at, std::string::npos) << p;
  }
  // An empty line after the last answer, then the menu.
  EXPECT_NE(t.find("hit Y?\n\n" + std::string(MENU).substr(0, 53)), std::string::npos) << t;
}

struct DialogCase {
  std::vector<std::string> answers;  // the five dialog answers
  // utcOffset is the value after the daylight saving answer: -5 with "y" gives -4.
  Single latitude, longitude, utcOffset;
  bool fresh;
  std::string secondary;
};

class Dialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(Dialog, GivesObserverSite) {
  const DialogCase& c = GetParam();
  Session s;
  for (const std::string& a : c.answers) s.answer(a);
  s.answer("Q");
  ASSERT_EQ(s.run(), "quit");
  EXPECT_FLOAT_EQ(s.program.observer.latitude, c.latitude);
  EXPECT_FLOAT_EQ(s.program.observer.longitude, c.longitude);
  EXPECT_FLOAT_EQ(s.program.observer.utcOffset, c.utcOffset);
  EXPECT_EQ(s.program.freshElements, c.fresh);
  EXPECT_EQ(s.program.secondarySite.name, c.secondary);
}

// Empty answers give 39, 76.5 and -5. A single "y" in either case means yes, but "yes" does not.
// The last three rows bracket the longitude limit: 98 still gives Jordan Ala, 98.1 gives Gila
// River AZ.
INSTANTIATE_TEST_SUITE_P(
    Answers, Dialog,
    ::testing::Values(
        DialogCase{{"", "", "", "", ""}, 39, 76.5f, -5, false, "Jordan Ala"},
        DialogCase{{"38.9", "77.0", "-5", "y", "y"}, 38.9f, 77, -4, true, "Jordan Ala"},
        DialogCase{{"", "", "-5", "yes", "yes"}, 39, 76.5f, -5, false, "Jordan Ala"},
        DialogCase{{"", "", "", "Y", "Y"}, 39, 76.5f, -4, true, "Jordan Ala"},
        // Not a number reads as 0; the default is not applied.
        DialogCase{{"N 39", "112.5", "-7", "", ""}, 0, 112.5f, -7, false, "Gila River AZ"},
        DialogCase{{"", "98", "", "", ""}, 39, 98, -5, false, "Jordan Ala"},
        DialogCase{{"", "98.1", "", "", ""}, 39, 98.1f, -5, false, "Gila River AZ"},
        DialogCase{{"", "97.9", "", "", ""}, 39, 97.9f, -5, false, "Jordan Ala"}));

TEST(Startup, CommaAnswerIsAskedAgain) {
  Session s;
  // Seven answers for six prompts: the refused "38,9" uses one up, and the latitude prompt takes
  // the next.
  s.answer("38,9", "38.9", "", "", "", "", "q");
  ASSERT_EQ(s.run(), "quit");
  EXPECT_FLOAT_EQ(s.program.observer.latitude, 38.9f);
  const std::string t = s.transcript();
  const std::string first =
      "Enter your LATITUDE in tenths of a degree or so? 38,9\n\nRedo from start\n"
      "Enter your LATITUDE in tenths of a degree or so? 38.9\n";
  EXPECT_NE(t.find(first), std::string::npos) << t;
}

TEST(Menu, QuitAnswers) {
  for (const char* quit : {"q", "Q"}) {
    Session s;
    s.answer("", "", "", "", "", quit);
    EXPECT_EQ(s.run(), "quit") << quit;
  }
}

// One-letter answers pick a mode or quit; whole words such as "FILE" and even "QUIT" run as
// Screen, as does an empty answer.
TEST(Menu, AnswersSelectModes) {
  struct Case {
    const char* answer;
    bool runs;
    // Compared only where `runs` is true, so the mode in the "Q" row has no effect.
    OutputMode mode;
  } cases[] = {
      {"Q", false, OutputMode::Screen},   {"F", true, OutputMode::File},
      {"N", true, OutputMode::Next},      {"P", true, OutputMode::Plot},
      {"", true, OutputMode::Screen},     {"S", true, OutputMode::Screen},
      {"FILE", true, OutputMode::Screen}, {"QUIT", true, OutputMode::Screen},
      {"PLOT", true, OutputMode::Screen},
  };
  for (const Case& c : cases) {
    OutputMode mode = OutputMode::Screen;
    EXPECT_EQ(outputModeOf(c.answer, mode), c.runs) << c.answer;
    if (c.runs) {
      EXPECT_EQ(mode, c.mode) << c.answer;
    }
  }
}

TEST(Menu, MissingElementFileEndsWithRunTimeError) {
  Session s;
  s.answer("", "", "", "", "", "f");
  const std::string result = s.run();
  // These 33 characters, both closing blanks included, are fixed text; of the address that follows
  // only the label is checked.
  EXPECT_EQ(result.substr(0, 33), "File not found in module KORVEL  ");
  EXPECT_NE(result.find(" at address "), std::string::npos);
  // "F" created the report file before the element file was needed.
  EXPECT_TRUE(std::filesystem::exists(s.directory() / "KORVEL.OUT"));
}

}  // namespace
}  // namespace korvel
