// Saving KORVEL.ORB: the save question, and saves that fail or are refused
// while the old file stays whole.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/element_file.h"
#include "support/workspace.h"
#include "textio/files.h"
#include "textio/run_time_error.h"
#include "textio/string_helpers.h"

namespace korvel::testing {
namespace {

ElementTable load(Workspace& w, const std::string& bytes) {
  Workspace::writeFile("KORVEL.ORB", bytes);
  ElementTable table = builtInTable();
  loadElementFile(w.pc, table);
  return table;
}

TEST(ElementFile, EmptyTableSavesAnEmptyFile) {
  Workspace w;
  ElementTable table = load(w, "no sets\r\n");
  ASSERT_EQ(table.count, 0);
  writeElementFile(table);
  EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), "");
}

TEST(ElementFile, SaveQuestion) {
  struct Case {
    const char* answer;
    bool saves;
  };
  const Case cases[] = {{"N", false}, {"n", false}, {" n ", false}, {"No", true},
                        {"", true},   {"Y", true},  {"x", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Workspace w;
    Workspace::writeFile("KORVEL.ORB", "old\r\n");
    ElementTable table = builtInTable();
    table.slots[1] = issSet();
    w.answer(c.answer);
    askSaveElementFile(w.pc, table);
    EXPECT_EQ(w.transcript().front(),
              trimRight("Save these new KEPS to KORVEL.ORB (Y/N) [Y]? " + trimRight(c.answer)));
    EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), c.saves ? std::string(ISS_RECORD) : "old\r\n");
  }
}

// A save that cannot be written ends with its run-time error and leaves the
// old file whole: the file-size limit makes the write fail part-way.
TEST(ElementFile, FailedSaveKeepsTheOldFile) {
  Workspace w;
  const std::string old = std::string(ISS_RECORD);
  Workspace::writeFile("KORVEL.ORB", old);
  ElementTable table = builtInTable();
  for (int i = 1; i <= 29; ++i) table.slots[static_cast<std::size_t>(i)] = issSet();
  table.count = 29;

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;  // well below 29 records
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string error = runTimeErrorOf([&] { writeElementFile(table); });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(error, "Disk full");
  EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), old);
  EXPECT_EQ(w.files(), std::vector<std::string>{"KORVEL.ORB"});
}

// A value that loads but whose saved form rounds past the range of its kind
// would make a file that ends the program at every start: such a save ends
// with the reader's error about KORVEL.ORB and keeps the old file.
TEST(ElementFile, SaveThatWouldNotLoadBackKeepsTheOldFile) {
  struct Case {
    const char* line;       // the record line as the old file holds it
    const char* savedForm;  // the value as the save would write it
  } const cases[] = {
      {"Mean Motion:     1.7976931348623157E308 ", "1.797693134862316D+308"},
      {"Decay Rate:     -1.7976931348623157E308 ", "-1.797693134862316D+308"},
      {"Epoch time:      081.7976931348623157E308", "1.797693134862316D+308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Workspace w;
    std::string old = ISS_RECORD;
    const std::string label = std::string(c.line).substr(0, 11);
    const std::size_t at = old.find(label);
    old.replace(at, old.find("\r\n", at) - at, c.line);
    Workspace::writeFile("KORVEL.ORB", old);
    ElementTable table = builtInTable();
    InputFile file = openInput("KORVEL.ORB");
    readElementFile(w.pc, table, file);
    ASSERT_EQ(table.count, 1);
    EXPECT_NE(elementFileText(table).find(c.savedForm), std::string::npos);

    RunTimeError error;
    try {
      writeElementFile(table);
    } catch (const RunTimeError& e) {
      error = e;
    }
    EXPECT_EQ(error.text, "Overflow");
    EXPECT_EQ(error.file, "KORVEL.ORB");
    EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), old);
    EXPECT_EQ(w.files(), std::vector<std::string>{"KORVEL.ORB"});
  }
  // A value at the top of the Single range keeps its saved form in range.
  Workspace w;
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  table.slots[1].inclination = 3.4028235e38f;
  writeElementFile(table);
  EXPECT_NE(Workspace::readFile("KORVEL.ORB").find("Inclination:     3.402823E+38 "),
            std::string::npos);
}

TEST(ElementFile, SaveOverADirectoryFailsAndLeavesNoTemporary) {
  Workspace w;
  // The new file is complete but cannot take the place of a directory.
  std::filesystem::create_directory("KORVEL.ORB");
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  EXPECT_NE(runTimeErrorOf([&] { writeElementFile(table); }), "");
  EXPECT_TRUE(std::filesystem::is_directory("KORVEL.ORB"));
  EXPECT_EQ(w.files(), std::vector<std::string>{"KORVEL.ORB"});
}

}  // namespace
}  // namespace korvel::testing
