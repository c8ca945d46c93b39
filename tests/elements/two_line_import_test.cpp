// The NASA two-line element import: file names, matching, the names shown
// and the fields taken.
#include <cstdlib>

#include <gtest/gtest.h>

#include "elements/two_line_check.h"
#include "elements/two_line_import.h"
#include "sgp4/two_line_elements.h"
#include "support/two_line_sets.h"
#include "support/workspace.h"
#include "textio/string_helpers.h"

namespace korvel::testing {
namespace {

TEST(TwoLineImport, FileNameRules) {
  struct Case {
    const char* answer;
    const char* file;
  };
  // An empty answer means AMATEUR.TXT. Otherwise .TXT is added only if the answer has no dot, and
  // the case stays as typed. A dot in the directory part counts too, so dir.d/KEPS is opened
  // without an extension.
  const Case cases[] = {{"", "AMATEUR.TXT"},
                        {"VISUAL", "VISUAL.TXT"},
                        {"visual", "visual.TXT"},
                        {"keps.txt", "keps.txt"},
                        {"dir.d/KEPS", "dir.d/KEPS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Workspace w;
    // The last case needs this directory in place before its file can be written there.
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
  // One answer is enough: MISSING becomes MISSING.TXT, opening it fails, and the save question is
  // never reached.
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
  // The name is cut to ten characters, so ISS (ZARYA) loses its closing bracket. No slot has
  // number 99999, so nothing of the second set is shown.
  const std::vector<std::string> shown = {"Scanning the file VISUAL.TXT for these satellites...",
                                          "ISS (ZARYA",
                                          ISS_1,
                                          ISS_2,
                                          "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? N",
                                          ""};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(w.row(r), shown[static_cast<std::size_t>(r - 1)]);
  expectIssJuly2018(table.slots[1]);
  EXPECT_EQ(table.slots[2].epochDay, issSet().epochDay);  // not in the file: untouched
}

TEST(TwoLineImport, NameOfTheLineBefore) {
  // Without name lines the line before a match stands as its name: the
  // line 2 of a set that did not match, the line 1 of one that did (a
  // matched line 2 is read inside the match), and on the file's first line
  // the engine call's object name.
  const std::string other1 =
      "1 99999U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  9999";
  const std::string other2 =
      "2 99999 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 19999";
  {
    Workspace w;
    ElementTable table = issTable();
    importFile(w, table, "AMATEUR.TXT",
               crlf({other1, other2, ISS_1_OLDER, ISS_2_OLDER, ISS_1, ISS_2}), "");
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
  importFile(w, table, "AMATEUR.TXT", crlf({"ISS", ISS_1, ISS_2, "ISS", ISS_1_OLDER, ISS_2_OLDER}),
             "");
  // Day 135.61844383 comes from the older set, which stands second in the file: the order in the
  // file decides, and epochs are not compared.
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
  // The slot's text must equal columns 3 to 7 exactly. 694 fits neither 00694 nor the same number
  // padded with blanks, and a trailing blank in the slot's number prevents a match too. Turning
  // the zeros into blanks leaves the checksum as it was, so those cases fail on the number alone.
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
    // Mean motion 14.05 occurs only in line2, so it tells whether the set was applied.
    EXPECT_EQ(table.slots[2].meanMotion == 14.05, c.matches);
  }
}

TEST(TwoLineImport, OnlyTheLowerOfTwoEqualSlotsIsUpdated) {
  Workspace w;
  ElementTable table = issTable();
  // Both slots now hold 25544. The set goes to slot 1 alone, and slot 2 must keep its old values.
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
    // A new year changes the digit sum, and a set with a wrong checksum is not applied. Year 08
    // ends in 7, 51 in 5 and 50 in 4.
    s.back() = static_cast<char>('0' + sgp4::lineChecksum(s));
    return s;
  };
  // The century changes between 50 and 51, so these two cases pin both sides of the limit.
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
  EXPECT_EQ(runTimeErrorOf([&] { importTwoLineFile(w.pc, table, 2, ""); }),
            "Input past end of file");
}

TEST(TwoLineImport, LineFeedOnlyFileImports) {
  Workspace w;
  ElementTable table = issTable();
  importFile(w, table, "AMATEUR.TXT", "ISS (ZARYA)\n" + ISS_1 + "\n" + ISS_2 + "\n", "");
  expectIssJuly2018(table.slots[1]);
  EXPECT_EQ(w.row(2), "ISS (ZARYA");
}

}  // namespace
}  // namespace korvel::testing
