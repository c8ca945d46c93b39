// The NASA two-line element import.
#include <cstdlib>

#include <gtest/gtest.h>

#include "elements/element_file.h"
#include "elements/two_line_check.h"
#include "elements/two_line_import.h"
#include "support/workspace.h"
#include "textio/string_helpers.h"

namespace korvel::testing {
namespace {

const std::string ISS_1 = "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993";
const std::string ISS_2 = "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106";
const std::string ISS_1_OLDER = "1 25544U 98067A   18135.61844383  .00002728  00000-0  48567-4 0  9998";
const std::string ISS_2_OLDER = "2 25544  51.6402 181.0633 0004018  88.8954  22.2246 15.54059185113452";

std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A table with the ISS (old elements) in slot 1 and a second set in slot 2.
ElementTable issTable() {
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  table.slots[2] = issSet();
  table.slots[2].name = "AO-7 ";
  table.slots[2].catalogNumber = "07530";
  table.count = 2;
  return table;
}

// Runs the import over `table` with the file bytes under `fileName`, the
// prompt answered with `answer`, and the save declined.
void importFile(Workspace& w, ElementTable& table, const std::string& fileName,
                const std::string& bytes, const std::string& answer, const std::string& objectName = "ISS  ") {
  Workspace::writeFile(fileName, bytes);
  w.answer(answer, "N");
  importTwoLineFile(w.pc, table, std::max(table.count, 1), objectName);
}

void expectIssJuly2018(const ElementSet& s) {
  EXPECT_EQ(s.epochYear, 2018);
  EXPECT_EQ(s.epochDay, 184.80969102);
  EXPECT_EQ(s.decayRate, 0.00001614);
  EXPECT_EQ(s.inclination, 51.6414f);
  EXPECT_EQ(s.rightAscension, 295.8524f);
  EXPECT_EQ(s.eccentricity, 0.0003435f);
  EXPECT_EQ(s.argumentOfPerigee, 262.6267f);
  EXPECT_EQ(s.meanAnomaly, 204.2868f);
  EXPECT_EQ(s.meanMotion, 15.54005638);
  EXPECT_EQ(s.epochRevolution, 12110.0f);
  // Name, catalogue number and element set number stay as they were.
  EXPECT_EQ(s.name, "ISS  ");
  EXPECT_EQ(s.catalogNumber, "25544");
  EXPECT_EQ(s.elementSetNumber, "292");
}

TEST(TwoLineImport, FileNameRules) {
  struct Case {
    const char* answer;
    const char* file;
  };
  const Case cases[] = {{"", "AMATEUR.TXT"},
                        {"VISUAL", "VISUAL.TXT"},
                        {"visual", "visual.TXT"},
                        {"keps.txt", "keps.txt"},
                        {"dir.d/KEPS", "dir.d/KEPS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Workspace w;
    std::filesystem::create_directory("dir.d");
    ElementTable table = issTable();
    importFile(w, table, c.file, crlf({"ISS", ISS_1, ISS_2}), c.answer);
    EXPECT_EQ(w.row(1), std::string("Scanning the file ") + c.file + " for these satellites...");
    expectIssJuly2018(table.slots[1]);
  }
}

TEST(TwoLineImport, PromptStandsOnRowFour) {
  Workspace w;
  ElementTable table = issTable();
  w.answer("MISSING");
  EXPECT_EQ(runTimeErrorOf([&] { importTwoLineFile(w.pc, table, 2, "ISS  "); }), "File not found");
  EXPECT_EQ(w.row(3), "");
  EXPECT_EQ(w.row(4), "Enter name of NASA 2-line-element.TXT file to search? MISSING");
  EXPECT_EQ(w.transcript().size(), 4u);
}

TEST(TwoLineImport, ShowsMatchesWithTheirNames) {
  Workspace w;
  ElementTable table = issTable();
  importFile(w, table, "VISUAL.TXT",
             crlf({"ISS (ZARYA)             ", ISS_1, ISS_2, "AO-7 OSCAR 7 LONG NAME",
                   "1 99999U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  9999",
                   "2 99999 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 19999"}),
             "VISUAL");
  const std::vector<std::string> shown = {"Scanning the file VISUAL.TXT for these satellites...",
                                         "ISS (ZARYA", ISS_1, ISS_2,
                                         "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? N", ""};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(w.row(r), shown[static_cast<std::size_t>(r - 1)]);
  expectIssJuly2018(table.slots[1]);
  EXPECT_EQ(table.slots[2].epochDay, issSet().epochDay);  // not in the file: untouched
}

TEST(TwoLineImport, NameOfTheLineBefore) {
  // Without name lines the line before a match stands as its name: the
  // line 2 of a set that did not match, the line 1 of one that did (a
  // matched line 2 is read inside the match), and on the file's first line
  // the engine call's object name.
  const std::string other1 = "1 99999U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  9999";
  const std::string other2 = "2 99999 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 19999";
  {
    Workspace w;
    ElementTable table = issTable();
    importFile(w, table, "AMATEUR.TXT", crlf({other1, other2, ISS_1_OLDER, ISS_2_OLDER, ISS_1, ISS_2}), "");
    EXPECT_EQ(w.row(2), "2 99999 10");
    EXPECT_EQ(w.row(3), ISS_1_OLDER);
    EXPECT_EQ(w.row(4), ISS_2_OLDER);
    EXPECT_EQ(w.row(5), "1 25544U 9");
    EXPECT_EQ(w.row(6), ISS_1);
    EXPECT_EQ(w.row(8), "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? N");
    // Several sets for one number: the last one in the file stays.
    expectIssJuly2018(table.slots[1]);
  }
  {
    Workspace w;
    ElementTable table = issTable();
    importFile(w, table, "AMATEUR.TXT", crlf({ISS_1, ISS_2}), "", "GEO  ");
    EXPECT_EQ(w.row(2), "GEO");  // the screen does not show trailing blanks
    EXPECT_EQ(w.row(3), ISS_1);
  }
}

TEST(TwoLineImport, LastSetInTheFileWinsOverANewerOne) {
  Workspace w;
  ElementTable table = issTable();
  importFile(w, table, "AMATEUR.TXT", crlf({"ISS", ISS_1, ISS_2, "ISS", ISS_1_OLDER, ISS_2_OLDER}), "");
  EXPECT_EQ(table.slots[1].epochDay, 135.61844383);
  EXPECT_EQ(table.slots[1].meanMotion, 15.54059185);
}

TEST(TwoLineImport, CatalogueNumbersMatchAsText) {
  const std::string line1 = "1 00694U 63047A   18184.00000000  .00000100  00000-0  10000-3 0  9996";
  const std::string line2 = "2 00694  30.3500 100.0000 0580000  20.0000 340.0000 14.05000000 60001";
  struct Case {
    std::string slotNumber;
    std::string fileLine;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"694", line1, false},
      {"694", "1   694" + line1.substr(7), false},
      {"00694", line1, true},
      {"00694", "1   694" + line1.substr(7), false},
      {"", "1 " + line1.substr(7), false},  // an empty key matches nothing
      {"00694 ", line1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slotNumber + "|" + c.fileLine.substr(0, 8));
    Workspace w;
    ElementTable table = issTable();
    table.slots[2].catalogNumber = c.slotNumber;
    importFile(w, table, "AMATEUR.TXT", crlf({"N", c.fileLine, line2}), "");
    EXPECT_EQ(table.slots[2].meanMotion == 14.05, c.matches);
  }
}

TEST(TwoLineImport, OnlyTheLowerOfTwoEqualSlotsIsUpdated) {
  Workspace w;
  ElementTable table = issTable();
  table.slots[2] = issSet();
  importFile(w, table, "AMATEUR.TXT", crlf({"ISS", ISS_1, ISS_2}), "");
  expectIssJuly2018(table.slots[1]);
  EXPECT_TRUE(sameSet(table.slots[2], issSet()));
}

TEST(TwoLineImport, FieldConversions) {
  struct Case {
    const char* what;
    std::string line1;
    Single year;
  };
  const std::string l1 = "1 25544U 98067A   XX264.51782528 -.00002182  00000-0 -11606-4 0  2927";
  const std::string l2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
  auto year = [&](const char* digits) {
    std::string s = l1;
    s.replace(18, 2, digits);
    s.back() = static_cast<char>('0' + twoLineChecksum(s));
    return s;
  };
  const std::vector<Case> cases = {
      {"year 50", year("50"), 2050},
      {"year 51", year("51"), 1951},
      {"year 08", year("08"), 2008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    ElementTable table = issTable();
    importFile(w, table, "AMATEUR.TXT", crlf({"ISS", c.line1, l2}), "");
    const ElementSet& s = table.slots[1];
    EXPECT_EQ(s.epochYear, c.year);
    EXPECT_EQ(s.epochDay, 264.51782528);
    EXPECT_EQ(s.decayRate, -0.00002182);
    EXPECT_EQ(s.eccentricity, 0.0006703f);
    EXPECT_EQ(s.epochRevolution, 56353);
    EXPECT_EQ(s.inclination, 51.6416f);
  }
}

// `line` with its checksum digit in column 69 made to match.
std::string withChecksum(std::string line) {
  line.resize(69, ' ');
  line[68] = static_cast<char>('0' + twoLineChecksum(line));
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
  const std::string AO7_1 = withChecksum("1 07530U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  999");
  const std::string AO7_2 = withChecksum("2 07530 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 1999");
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // before the sound AO-7 set
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"missing line 2", {"ISS", ISS_1}, "Set at line 2 not used: no line 2"},
      {"swapped lines", {"ISS", ISS_2, ISS_1}, "Set at line 3 not used: no line 2"},
      {"line 1 cut", {"ISS", ISS_1.substr(0, 40), ISS_2}, "Set at line 2 not used: line 1 too short"},
      {"line 2 cut inside the eccentricity", {"ISS", ISS_1, ISS_2.substr(0, 30)},
       "Set at line 2 not used: line 2 too short"},
      {"line 2 cut inside the revolution", {"ISS", ISS_1, ISS_2.substr(0, 65)},
       "Set at line 2 not used: line 2 too short"},
      {"wrong checksum in line 1", {"ISS", replaced(ISS_1, 69, "4"), ISS_2},
       "Set at line 2 not used: bad checksum in line 1"},
      {"wrong checksum in line 2", {"ISS", ISS_1, replaced(ISS_2, 69, "7")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"checksum that is no digit", {"ISS", ISS_1, replaced(ISS_2, 69, "x")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"digit changed, checksum kept", {"ISS", ISS_1, replaced(ISS_2, 10, "2")},
       "Set at line 2 not used: bad checksum in line 2"},
      {"line 2 of another catalogue number", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 3, "25545"))},
       "Set at line 2 not used: line 2 of another catalog number"},
      {"mean motion 0", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, " 0.00000000"))},
       "Set at line 2 not used: mean motion out of range"},
      {"mean motion 20", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, "20.00000000"))},
       "Set at line 2 not used: mean motion out of range"},
      {"eccentricity field of letters", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 27, "ABCDEFG"))},
       "Set at line 2 not used: eccentricity not a number"},
      {"eccentricity field with a sign", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 27, "-000343"))},
       "Set at line 2 not used: eccentricity not a number"},
      {"inclination of letters", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 9, "  ABC.DE"))},
       "Set at line 2 not used: inclination not a number"},
      {"two points in the mean motion", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 53, "15.5400.638"))},
       "Set at line 2 not used: mean motion not a number"},
      {"epoch day of letters", {"ISS", withChecksum(replaced(ISS_1, 21, "184.8O969102")), ISS_2},
       "Set at line 2 not used: epoch day not a number"},
      {"blank decay rate", {"ISS", withChecksum(replaced(ISS_1, 34, "          ")), ISS_2},
       "Set at line 2 not used: decay rate not a number"},
      {"blank revolution number", {"ISS", ISS_1, withChecksum(replaced(ISS_2, 64, "     "))},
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
    EXPECT_EQ(std::count(shown.begin(), shown.end(), c.notice), 1) << ::testing::PrintToString(shown);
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
    for (const std::string& row : w.transcript()) EXPECT_EQ(row.find("not used"), std::string::npos) << row;
  }
}

TEST(TwoLineImport, ByteOrderMarkBeforeTheFirstSet) {
  Workspace w;
  ElementTable table = issTable();
  importFile(w, table, "AMATEUR.TXT", "\xEF\xBB\xBF" + crlf({ISS_1, ISS_2}), "");
  expectIssJuly2018(table.slots[1]);
}

TEST(TwoLineImport, MatchOnTheLastLineReadsPastTheEnd) {
  Workspace w;
  ElementTable table = issTable();
  Workspace::writeFile("AMATEUR.TXT", crlf({"ISS", ISS_1}));
  w.answer("");
  EXPECT_EQ(runTimeErrorOf([&] { importTwoLineFile(w.pc, table, 2, ""); }), "Input past end of file");
}

TEST(TwoLineImport, LineFeedOnlyFileImports) {
  Workspace w;
  ElementTable table = issTable();
  importFile(w, table, "AMATEUR.TXT", "ISS (ZARYA)\n" + ISS_1 + "\n" + ISS_2 + "\n", "");
  expectIssJuly2018(table.slots[1]);
  EXPECT_EQ(w.row(2), "ISS (ZARYA");
}

TEST(TwoLineImport, SaveWritesTheRefreshedTableAndDeclineKeepsTheFile) {
  for (const char* answer : {"Y", "N"}) {
    SCOPED_TRACE(answer);
    Workspace w;
    ElementTable table = issTable();
    writeElementFile(table);
    const std::string before = Workspace::readFile("KORVEL.ORB");
    Workspace::writeFile("AMATEUR.TXT", crlf({"ISS", ISS_1, ISS_2}));
    w.answer("", answer);
    importTwoLineFile(w.pc, table, 2, "");
    expectIssJuly2018(table.slots[1]);  // the run goes on with the new values either way
    if (std::string(answer) == "N") {
      EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), before);
    } else {
      ElementTable back = builtInTable();
      loadElementFile(w.pc, back);
      EXPECT_TRUE(sameSet(back.slots[1], table.slots[1]));
      EXPECT_TRUE(sameSet(back.slots[2], table.slots[2]));
    }
  }
}

// The verification file shipped with python3-sgp4: every catalogue number
// that the element file and the two-line file share gets the fields of its
// last set in the file; the others keep their values.
TEST(TwoLineImport, RealTwoLineFile) {
  const std::string path = KORVEL_TEST_DATA "/SGP4-VER.TLE";
  const std::string tle = Workspace::readFile(path);
  ASSERT_FALSE(tle.empty());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < tle.size();) {
    const std::size_t end = tle.find("\r\n", at);
    lines.push_back(tle.substr(at, end - at));
    at = end == std::string::npos ? tle.size() : end + 2;
  }

  const std::vector<std::string> shared = {"00005", "06251", "20413", "28057", "23333"};
  // In the file, but its line 1 has a wrong checksum: not used.
  const std::vector<std::string> rejected = {"33334"};
  const std::vector<std::string> absent = {"25544", "694", "5"};
  Workspace w;
  ElementTable stale = builtInTable();
  int slot = 1;
  for (const auto* group : {&shared, &rejected, &absent})
    for (const std::string& number : *group) {
      ElementSet& s = stale.slots[static_cast<std::size_t>(slot)];
      s = issSet();
      s.name = left("S" + std::to_string(slot) + "    ", 5);
      s.catalogNumber = number;
      s.elementSetNumber = "E" + std::to_string(slot);
      ++slot;
    }
  stale.count = slot - 1;
  writeElementFile(stale);

  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  ASSERT_EQ(engine.table.count, stale.count);
  w.answer(path, "Y");
  callEngine(w.pc, engine, EngineOperation::ImportTwoLine, 1, 0, "S1   ", {});
  const std::vector<std::string> shown = w.rows();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Set at line 103 not used: bad checksum in line 1"),
            shown.end());

  auto number = [](const std::string& line, int first, int width) {
    return std::strtod(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width)).c_str(), nullptr);
  };
  for (int i = 1; i <= engine.table.count; ++i) {
    const ElementSet& s = engine.table.slots[static_cast<std::size_t>(i)];
    const ElementSet& old = stale.slots[static_cast<std::size_t>(i)];
    SCOPED_TRACE(old.catalogNumber);
    EXPECT_EQ(s.name, old.name);
    EXPECT_EQ(s.catalogNumber, old.catalogNumber);
    EXPECT_EQ(s.elementSetNumber, old.elementSetNumber);
    std::size_t last = lines.size();
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      if (lines[k].rfind("1 " + old.catalogNumber, 0) == 0 && old.catalogNumber.size() == 5) last = k;
    if (i <= static_cast<int>(shared.size())) {
      ASSERT_LT(last, lines.size());
    } else {
      EXPECT_TRUE(sameSet(s, old));
      continue;
    }
    const std::string& l1 = lines[last];
    const std::string& l2 = lines[last + 1];
    const int yy = static_cast<int>(number(l1, 19, 2));
    EXPECT_EQ(s.epochYear, static_cast<Single>(yy > 50 ? 1900 + yy : 2000 + yy));
    EXPECT_EQ(s.epochDay, number(l1, 21, 12));
    EXPECT_EQ(s.decayRate, number(l1, 34, 10));
    EXPECT_EQ(s.inclination, static_cast<Single>(number(l2, 9, 8)));
    EXPECT_EQ(s.rightAscension, static_cast<Single>(number(l2, 18, 8)));
    EXPECT_EQ(s.eccentricity, static_cast<Single>(std::strtod(("." + l2.substr(26, 7)).c_str(), nullptr)));
    EXPECT_EQ(s.argumentOfPerigee, static_cast<Single>(number(l2, 35, 8)));
    EXPECT_EQ(s.meanAnomaly, static_cast<Single>(number(l2, 44, 8)));
    EXPECT_EQ(s.meanMotion, number(l2, 53, 11));
    EXPECT_EQ(s.epochRevolution, static_cast<Single>(number(l2, 64, 5)));
  }

  // The accepted save wrote the refreshed table; it reads back the same.
  ElementTable back = builtInTable();
  loadElementFile(w.pc, back);
  ASSERT_EQ(back.count, engine.table.count);
  for (int i = 1; i <= back.count; ++i)
    EXPECT_TRUE(sameSet(back.slots[static_cast<std::size_t>(i)], engine.table.slots[static_cast<std::size_t>(i)])) << i;
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

TEST(TwoLineImport, SampleFilesBelongTogether) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", Workspace::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB"));
  Workspace::writeFile("VISUAL.TXT", Workspace::readFile(KORVEL_SOURCE_DATA "/VISUAL.TXT"));
  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  const ElementTable before = engine.table;
  w.answer("VISUAL", "N");
  callEngine(w.pc, engine, EngineOperation::ImportTwoLine, 1, 0, "ISS  ", {});
  expectIssJuly2018(engine.table.slots[1]);
  // The other sets came from the same lines, so they read the same again.
  for (int i = 2; i <= engine.table.count; ++i)
    EXPECT_TRUE(sameSet(engine.table.slots[static_cast<std::size_t>(i)], before.slots[static_cast<std::size_t>(i)])) << i;
}

}  // namespace
}  // namespace korvel::testing
