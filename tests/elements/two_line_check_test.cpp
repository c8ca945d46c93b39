// The import's checks of a two-line set: a damaged set is never applied,
// a sound one in any of its forms is.
#include <cstdlib>

#include <gtest/gtest.h>

#include "elements/two_line_check.h"
#include "elements/two_line_import.h"
#include "sgp4/two_line_elements.h"
#include "support/two_line_sets.h"
#include "support/workspace.h"

namespace korvel::testing {
namespace {

// `line` with its checksum digit in column 69 made to match.
std::string withChecksum(std::string line) {
  line.resize(69, ' ');
  line[68] = static_cast<char>('0' + sgp4::lineChecksum(line));
  return line;
}

// `line` with the columns from `column` on replaced by `text`.
std::string replaced(std::string line, std::size_t column, const std::string& text) {
  return line.replace(column - 1, text.size(), text);
}

// A set that is damaged is not applied: the slot keeps its elements, one
// notice names the line and the reason, and the scan goes on to the sets
// after it.
TEST(TwoLineImport, CorruptSetsLeaveTheSlotAsItWas) {
  const std::string AO7_1 =
      withChecksum("1 07530U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  999");
  const std::string AO7_2 =
      withChecksum("2 07530 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 1999");
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // before the sound AO-7 set
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"missing line 2", {"ISS", ISS_1}, "Set at line 2 not used: no line 2"},
      {"swapped lines", {"ISS", ISS_2, ISS_1}, "Set at line 3 not used: no line 2"},
      {"line 1 cut",
       {"ISS", ISS_1.substr(0, 40), ISS_2},
       "Set at line 2 not used: line 1 too short"},
      {"line 2 cut inside the eccentricity",
       {"ISS", ISS_1, ISS_2.substr(0, 30)},
       "Set at line 2 not used: line 2 too short"},
      {"line 2 cut inside the revolution",
       {"ISS", ISS_1, ISS_2.substr(0, 65)},
       "Set at line 2 not used: line 2 too short"},
      {"wrong checksum in line 1",
       {"ISS", replaced(ISS_1, 69, "4"), ISS_2},
       "Set at line 2 not used: bad checksum in line 1"},
      {"wrong checksum in line 2",
       {"ISS", ISS_1, replaced(ISS_2, 69, "7")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"checksum that is no digit",
       {"ISS", ISS_1, replaced(ISS_2, 69, "x")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"digit changed, checksum kept",
       {"ISS", ISS_1, replaced(ISS_2, 10, "2")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"line 2 of another catalogue number",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 3, "25545"))},
       "Set at line 2 not used: line 2 of another catalog number"},
      {"mean motion 0",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, " 0.00000000"))},
       "Set at line 2 not used: mean motion out of range"},
      {"mean motion 20",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, "20.00000000"))},
       "Set at line 2 not used: mean motion out of range"},
      {"eccentricity field of letters",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 27, "ABCDEFG"))},
       "Set at line 2 not used: eccentricity not a number"},
      {"eccentricity field with a sign",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 27, "-000343"))},
       "Set at line 2 not used: eccentricity not a number"},
      {"inclination of letters",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 9, "  ABC.DE"))},
       "Set at line 2 not used: inclination not a number"},
      {"two points in the mean motion",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, "15.5400.638"))},
       "Set at line 2 not used: mean motion not a number"},
      {"epoch day of letters",
       {"ISS", withChecksum(replaced(ISS_1, 21, "184.8O969102")), ISS_2},
       "Set at line 2 not used: epoch day not a number"},
      {"blank decay rate",
       {"ISS", withChecksum(replaced(ISS_1, 34, "          ")), ISS_2},
       "Set at line 2 not used: decay rate not a number"},
      {"blank revolution number",
       {"ISS", ISS_1, withChecksum(replaced(ISS_2, 64, "     "))},
       "Set at line 2 not used: epoch rev not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    ElementTable table = issTable();
    std::vector<std::string> lines = c.lines;
    for (const std::string& l : {std::string("AO-7"), AO7_1, AO7_2}) lines.push_back(l);
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    importFile(w, table, "AMATEUR.TXT", bytes, "");
    EXPECT_TRUE(sameSet(table.slots[1], issSet()));
    const std::vector<std::string> shown = w.transcript();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), c.notice), 1)
        << ::testing::PrintToString(shown);
    EXPECT_EQ(table.slots[2].meanMotion, 12.536);  // the scan went on
  }
}

// Sets that every field can be read from are used, with or without a
// checksum digit.
TEST(TwoLineImport, SoundSetsInEveryForm) {
  const std::vector<std::pair<const char*, std::string>> lineTwos = {
      {"as published", ISS_2},
      {"without checksum", ISS_2.substr(0, 68)},
      {"blank checksum", ISS_2.substr(0, 68) + " "},
      {"text after the checksum", ISS_2 + "      0.0      1440.0"},
  };
  for (const auto& [what, lineTwo] : lineTwos) {
    SCOPED_TRACE(what);
    Workspace w;
    ElementTable table = issTable();
    importFile(w, table, "AMATEUR.TXT", crlf({"ISS", ISS_1, lineTwo}), "");
    expectIssJuly2018(table.slots[1]);
    for (const std::string& row : w.transcript())
      EXPECT_EQ(row.find("not used"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace korvel::testing
