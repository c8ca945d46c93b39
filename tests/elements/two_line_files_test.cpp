// The import over whole two-line files: the save after it, a real
// verification file and the sample files.
#include <cstdlib>

#include <gtest/gtest.h>

#include "elements/element_file.h"
#include "elements/two_line_import.h"
#include "support/two_line_sets.h"
#include "support/workspace.h"
#include "textio/string_helpers.h"

namespace korvel::testing {
namespace {

// Runs the import on whole files in a temporary directory and compares the table in memory, and
// the saved KORVEL.ORB where the save was accepted, with what the two-line file holds. The import
// updates the table whatever the answer to the save question, which decides only what is on disk.
// The tests that go through callEngine make a Compute call first, which brings KORVEL.ORB into the
// engine's table; the import then works on that table. Answers are queued before the call that
// uses them, file name first.
TEST(TwoLineImport, SaveWritesTheRefreshedTableAndDeclineKeepsTheFile) {
  for (const char* answer : {"Y", "N"}) {
    SCOPED_TRACE(answer);
    Workspace w;
    ElementTable table = issTable();
    writeElementFile(table);
    const std::string before = Workspace::readFile("KORVEL.ORB");
    Workspace::writeFile("AMATEUR.TXT", crlf({"ISS", ISS_1, ISS_2}));
    // The empty answer picks the default AMATEUR.TXT; the second one goes to the save question.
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
  // The test reads this path from the starting directory and the import opens it from the
  // temporary one, so it has to be absolute. Its dot keeps the import from adding .TXT.
  const std::string path = KORVEL_TEST_DATA "/SGP4-VER.TLE";
  const std::string tle = Workspace::readFile(path);
  ASSERT_FALSE(tle.empty());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < tle.size();) {
    // A last line without CR LF is kept as well: find gives npos, and substr then takes all that
    // is left.
    const std::size_t end = tle.find("\r\n", at);
    lines.push_back(tle.substr(at, end - at));
    at = end == std::string::npos ? tle.size() : end + 2;
  }

  const std::vector<std::string> shared = {"00005", "06251", "20413", "28057", "23333"};
  // In the file, but its line 1 has a wrong checksum: not used.
  const std::vector<std::string> rejected = {"33334"};
  // By value 5 would equal the shared 00005; its slot must stay as it is because numbers are
  // matched as text.
  const std::vector<std::string> absent = {"25544", "694", "5"};
  Workspace w;
  ElementTable stale = builtInTable();
  int slot = 1;
  // The order fixes the slots: shared numbers take 1 to 5, the rejected one 6 and the absent ones
  // 7 to 9. The comparison of i with shared.size() further down relies on shared coming first.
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
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), "Set at line 103 not used: bad checksum in line 1"),
      shown.end());

  auto number = [](const std::string& line, int first, int width) {
    return std::strtod(
        line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width)).c_str(),
        nullptr);
  };
  for (int i = 1; i <= engine.table.count; ++i) {
    const ElementSet& s = engine.table.slots[static_cast<std::size_t>(i)];
    const ElementSet& old = stale.slots[static_cast<std::size_t>(i)];
    SCOPED_TRACE(old.catalogNumber);
    EXPECT_EQ(s.name, old.name);
    EXPECT_EQ(s.catalogNumber, old.catalogNumber);
    EXPECT_EQ(s.elementSetNumber, old.elementSetNumber);
    // lines.size() stands for not found. The search does not stop at a hit, so the last set wins,
    // and it ends one line early so that lines[last + 1] exists. The length test keeps a short
    // number such as 5 from matching the start of a longer one.
    std::size_t last = lines.size();
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      if (lines[k].rfind("1 " + old.catalogNumber, 0) == 0 && old.catalogNumber.size() == 5)
        last = k;
    if (i <= static_cast<int>(shared.size())) {
      ASSERT_LT(last, lines.size());
    } else {
      EXPECT_TRUE(sameSet(s, old));
      continue;
    }
    const std::string& l1 = lines[last];
    const std::string& l2 = lines[last + 1];
    const int yy = static_cast<int>(number(l1, 19, 2));
    // Two-digit years above 50 belong to the 1900s: 51 gives 1951, 50 gives 2050.
    EXPECT_EQ(s.epochYear, static_cast<Single>(yy > 50 ? 1900 + yy : 2000 + yy));
    EXPECT_EQ(s.epochDay, number(l1, 21, 12));
    EXPECT_EQ(s.decayRate, number(l1, 34, 10));
    // Fields kept as Single need the same rounding on the expected side, since a double such as
    // 51.6416 differs from its Single value.
    EXPECT_EQ(s.inclination, static_cast<Single>(number(l2, 9, 8)));
    EXPECT_EQ(s.rightAscension, static_cast<Single>(number(l2, 18, 8)));
    // Columns 27 to 33 hold only the digits after the decimal point, so 0006703 reads as .0006703.
    EXPECT_EQ(s.eccentricity,
              static_cast<Single>(std::strtod(("." + l2.substr(26, 7)).c_str(), nullptr)));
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
    EXPECT_TRUE(sameSet(back.slots[static_cast<std::size_t>(i)],
                        engine.table.slots[static_cast<std::size_t>(i)]))
        << i;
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
  // This has to be a copy taken now, because the import changes engine.table even when the save is
  // declined.
  const ElementTable before = engine.table;
  w.answer("VISUAL", "N");
  callEngine(w.pc, engine, EngineOperation::ImportTwoLine, 1, 0, "ISS  ", {});
  expectIssJuly2018(engine.table.slots[1]);
  // The other sets came from the same lines, so they read the same again.
  for (int i = 2; i <= engine.table.count; ++i)
    EXPECT_TRUE(sameSet(engine.table.slots[static_cast<std::size_t>(i)],
                        before.slots[static_cast<std::size_t>(i)]))
        << i;
}

}  // namespace
}  // namespace korvel::testing
