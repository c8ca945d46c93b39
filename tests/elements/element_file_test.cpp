// The element file KORVEL.ORB: reading records, the screen echo and
// writing the table back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/element_file.h"
#include "support/workspace.h"
#include "textio/string_helpers.h"

namespace korvel::testing {
namespace {

// The thirteen lines of an ISS record as an AMSAT listing might hold them;
// `change` replaces line i (0-based) when given.
std::string record(std::initializer_list<std::pair<int, std::string>> change = {}) {
  std::vector<std::string> lines = {"Satellite:       ISS",
                                    "Catalog number:  25544",
                                    "Epoch time:      08264.51782528",
                                    "Element set:     292",
                                    "Inclination:     51.6416",
                                    "RA of node:      247.4627",
                                    "Eccentricity:    .0006703",
                                    "Arg of Perigee:  130.536",
                                    "Mean Anomaly:    325.0288",
                                    "Mean Motion:     15.72125391",
                                    "Decay Rate:     -.00002182",
                                    "Epoch Rev:       56353",
                                    "Checksum:        0"};
  // An index from 0 to 12 swaps the whole line, label and colon included, which lets a case alter
  // the label or leave the colon out. An index above 12 would write outside the vector; if one
  // index comes twice, the later text stays.
  for (const auto& [i, text] : change) lines[static_cast<std::size_t>(i)] = text;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Puts the bytes in the workspace as KORVEL.ORB and loads them over a fresh built-in table, so
// slots the file does not fill keep their built-in contents. A run-time error of the load passes
// through to the caller, which ReadErrors relies on.
ElementTable load(Workspace& w, const std::string& bytes) {
  Workspace::writeFile("KORVEL.ORB", bytes);
  ElementTable table = builtInTable();
  loadElementFile(w.pc, table);
  return table;
}

TEST(ElementFile, WritesTheIssRecordByteForByte) {
  Workspace w;
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  table.count = 1;
  writeElementFile(table);
  EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), ISS_RECORD);
  EXPECT_EQ(w.files(), std::vector<std::string>{"KORVEL.ORB"});  // no temporary left
}

TEST(ElementFile, ReadsTheIssRecordIntoSlotOne) {
  Workspace w;
  const ElementTable table = load(w, ISS_RECORD);
  EXPECT_EQ(table.count, 1);
  EXPECT_TRUE(sameSet(table.slots[1], issSet()));
  EXPECT_EQ(table.slots[29].name, "GEO  ");  // built-in object untouched
}

TEST(ElementFile, WrittenFileReadsBackToTheSameTable) {
  Workspace w;
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  // Values whose print forms take the exponent forms, a negative, an
  // epoch day below 100 and a year of the last century.
  ElementSet& odd = table.slots[2];
  odd = issSet();
  odd.name = "MOL 2";
  odd.catalogNumber = "08195";
  odd.epochYear = 1975;
  // A day below 100 is saved without leading zeros, so 1975 and 5.5 become 755.5. The reader takes
  // the first two digits as the year and the rest as the day, which gives 75 and 5.5 again.
  odd.epochDay = 5.5;
  odd.elementSetNumber = "";
  odd.eccentricity = 0.00000015f;
  odd.rightAscension = 12345670.0f;
  odd.argumentOfPerigee = -3.25f;
  odd.meanMotion = 1.0e20;
  odd.decayRate = 1.0 / 3.0;
  odd.epochRevolution = 0;
  table.slots[3] = issSet();
  table.slots[3].catalogNumber = "123456";  // above 99999: stored as Alpha-5
  table.count = 3;
  writeElementFile(table);
  const std::string written = Workspace::readFile("KORVEL.ORB");
  EXPECT_NE(written.find("Epoch time:      75"
                         "5.5\r\n"),
            std::string::npos);
  // The exponent letter follows the kind of the field: E for the Single eccentricity, D for the
  // Double mean motion. A blank ends these numbers, while the epoch line above has none before its
  // line end.
  EXPECT_NE(written.find("Eccentricity:    1.5E-07 \r\n"), std::string::npos);
  EXPECT_NE(written.find("Mean Motion:     1D+20 \r\n"), std::string::npos);

  ElementTable back = load(w, written);
  ASSERT_EQ(back.count, 3);
  EXPECT_TRUE(sameSet(back.slots[1], table.slots[1]));
  EXPECT_TRUE(sameSet(back.slots[2], table.slots[2]));
  // Alpha-5 packs the leading two digits of a six-digit number into one letter, with A for 10:
  // 123456 splits into 12 and 3456, and 12 is C.
  EXPECT_EQ(back.slots[3].catalogNumber, "C3456");
  // The number is the one field that changes its form in the file, so it is put back before the
  // rest of the set is compared.
  back.slots[3].catalogNumber = "123456";
  EXPECT_TRUE(sameSet(back.slots[3], table.slots[3]));

  back.slots[3].catalogNumber = "12345";
  writeElementFile(back);
  EXPECT_EQ(load(w, Workspace::readFile("KORVEL.ORB")).count, 3);
}

TEST(ElementFile, SampleFileRoundTrips) {
  Workspace w;
  const std::string sample = Workspace::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB");
  ASSERT_FALSE(sample.empty());
  const ElementTable table = load(w, sample);
  EXPECT_GE(table.count, 10);
  EXPECT_LE(table.count, 29);
  EXPECT_TRUE(sameSet(table.slots[1], issSet()));
  writeElementFile(table);
  // Equal values would not be enough here: the sample must already have the writer's own number
  // forms, blanks and line ends, so a change to any of them in the writer shows up as a
  // difference.
  EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), sample);
}

// A byte-order mark that an editor put in front costs no record: the file
// loads as without it, and the save keeps every record (without the mark).
TEST(ElementFile, ByteOrderMarkInFront) {
  Workspace w;
  const std::string sample = Workspace::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB");
  const ElementTable plain = load(w, sample);
  // A label counts only at the very start of its line, so a mark that stayed in the text would
  // hide the first "Satellite:" and cost that record.
  const ElementTable marked = load(w, "\xEF\xBB\xBF" + sample);
  ASSERT_EQ(marked.count, plain.count);
  for (int i = 1; i <= plain.count; ++i)
    EXPECT_TRUE(sameSet(marked.slots[static_cast<std::size_t>(i)],
                        plain.slots[static_cast<std::size_t>(i)]))
        << i;
  // The last load left the marked bytes on disk, so a match with the plain sample shows that the
  // save replaced them.
  writeElementFile(marked);
  EXPECT_EQ(Workspace::readFile("KORVEL.ORB"), sample);
}

TEST(ElementFile, RecordReaderRules) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(const ElementTable&)> check;
  };
  // The odd results follow from fixed columns. The character after the colon is dropped, so
  // "25544" right behind it reads "5544"; with no colon the text starts at the second character.
  // The catalogue field is then six characters with leading blanks removed: "   694  xyz" becomes
  // "  694 " and then "694 ". For the name only the first 17 characters after the colon count, so
  // 16 blanks leave room for the "I" of "ISS" and 17 leave nothing; the result is padded to five.
  const std::vector<Case> cases = {
      {"label in any case", record({{0, "sAtElLiTe:   Oscar"}}),
       [](const ElementTable& t) {
         ASSERT_EQ(t.count, 1);
         EXPECT_EQ(t.slots[1].name, "Oscar");
       }},
      {"indented label is not found", " " + record(),
       [](const ElementTable& t) { EXPECT_EQ(t.count, 0); }},
      {"long name keeps five characters",
       record({{0, "Satellite:    International Space Station"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].name, "Inter"); }},
      {"short name is padded", record({{0, "Satellite: AO"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].name, "AO   "); }},
      {"17 blanks before the name", record({{0, "Satellite:" + std::string(17, ' ') + "ISS"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].name, "     "); }},
      {"16 blanks before the name", record({{0, "Satellite:" + std::string(16, ' ') + "ISS"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].name, "I    "); }},
      {"catalogue without blank after colon", record({{1, "Catalog number:25544"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].catalogNumber, "5544"); }},
      {"catalogue keeps trailing blanks, six characters",
       record({{1, "Catalog number:   694  xyz"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].catalogNumber, "694 "); }},
      {"line without colon starts at its second character", record({{1, "X25544"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].catalogNumber, "25544"); }},
      {"year 51 is 1951", record({{2, "Epoch time:      51001.5"}}),
       [](const ElementTable& t) {
         // Two-digit years turn over between 50 and 51: 51 to 99 belong to the 1900s, 00 to 50 to
         // the 2000s. Here 51001.5 splits into year 51 and day 001.5.
         EXPECT_EQ(t.slots[1].epochYear, 1951);
         EXPECT_EQ(t.slots[1].epochDay, 1.5);
       }},
      {"year 99 is 1999", record({{2, "Epoch time:      99365"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].epochYear, 1999); }},
      {"year 50 is 2050", record({{2, "Epoch time:      50100.25"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].epochYear, 2050); }},
      {"year 00 is 2000, short day", record({{2, "Epoch time:   005.5"}}),
       [](const ElementTable& t) {
         EXPECT_EQ(t.slots[1].epochYear, 2000);
         EXPECT_EQ(t.slots[1].epochDay, 5.5);
       }},
      {"unit words after values",
       record({{4, "Inclination:     51.6416 deg"}, {9, "Mean Motion:  15.5 rev/day"}}),
       [](const ElementTable& t) {
         // The inclination is a Single, so it is compared with a float literal; the Double 51.6416
         // would differ from it in the low bits.
         EXPECT_EQ(t.slots[1].inclination, 51.6416f);
         EXPECT_EQ(t.slots[1].meanMotion, 15.5);
       }},
      {"value that is no number reads 0", record({{6, "Eccentricity:    none"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].eccentricity, 0.0f); }},
      {"element set to the line's end", record({{3, "Element set:   292 b"}}),
       [](const ElementTable& t) { EXPECT_EQ(t.slots[1].elementSetNumber, "292 b"); }},
      {"text between records is skipped",
       "AMSAT listing\r\n\r\n" + record() + "more text\r\n" + record({{0, "Satellite: AO-7"}}) +
           "end\r\n",
       [](const ElementTable& t) {
         ASSERT_EQ(t.count, 2);
         EXPECT_EQ(t.slots[2].name, "AO-7 ");
       }},
      {"no record at all", "nothing here\r\n",
       [](const ElementTable& t) {
         // Finding no record sets the count to 0 but does not clear the slots, so slot 1 still has
         // its built-in number. The engine's import into an empty table depends on this.
         EXPECT_EQ(t.count, 0);
         EXPECT_EQ(t.slots[1].catalogNumber, "16609");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    // A failed ASSERT inside a check returns from that lambda alone, so the remaining cases still
    // run. The new workspace for each case keeps files and screen lines of one case out of the
    // next.
    c.check(load(w, c.bytes));
  }
}

TEST(ElementFile, LoadsAtMost29RecordsAndLeavesTheRestUnread) {
  Workspace w;
  std::string bytes;
  for (int i = 1; i <= 29; ++i) bytes += record({{0, "Satellite: S" + std::to_string(i)}});
  bytes += "Satellite: cut short\r\n";  // would be an error if it were read
  // Reading on after the 29th record would meet one that breaks off after its first line and end
  // in "Input past end of file", so getting a table back shows that the reader stopped.
  const ElementTable table = load(w, bytes);
  EXPECT_EQ(table.count, 29);
  EXPECT_EQ(table.slots[1].name, "S1   ");
  EXPECT_EQ(table.slots[29].name, "S29  ");  // replaces the built-in object
}

TEST(ElementFile, ReadErrors) {
  {
    Workspace w;
    ElementTable table = builtInTable();
    EXPECT_EQ(runTimeErrorOf([&] { loadElementFile(w.pc, table); }), "File not found");
  }
  {
    Workspace w;
    const std::string whole = record();
    // The cut falls at the start of the last line, so the twelve lines left are complete and the
    // error comes from asking for the thirteenth.
    const std::string cut = whole.substr(0, whole.rfind("Checksum"));  // twelve lines
    EXPECT_EQ(runTimeErrorOf([&] { load(w, cut); }), "Input past end of file");
  }
  {
    // Too large for a single field: no infinity is stored.
    Workspace w;
    // 1E39 would fit a Double but is above the Single limit of about 3.4E38, so the error comes
    // from narrowing the value to its field.
    EXPECT_EQ(runTimeErrorOf([&] { load(w, record({{4, "Inclination:     1E39"}})); }), "Overflow");
  }
}

TEST(ElementFile, EchoesNonEmptyLinesOutsideRecords) {
  Workspace w;
  load(w, "KEPS for today\r\n\r\n" + record() + "\r\n" + record({{0, "SATELLITE: AO-7"}}));
  // A record shows its first line alone, in the letter case of the file; its other twelve lines
  // and the blank lines stay off the screen.
  EXPECT_EQ(w.transcript(), (std::vector<std::string>{"KEPS for today", "Satellite:       ISS",
                                                      "SATELLITE: AO-7"}));
}

TEST(ElementFile, SystemWrittenFileEchoesOnlySatelliteLines) {
  Workspace w;
  ElementTable table = builtInTable();
  table.slots[1] = issSet();
  table.slots[2] = issSet();
  table.slots[2].name = "AO-7 ";
  table.count = 2;
  writeElementFile(table);
  ElementTable back = builtInTable();
  loadElementFile(w.pc, back);
  // The transcript is the whole screen, so this also shows that the save printed nothing and put
  // no text of its own between the records.
  EXPECT_EQ(w.transcript(),
            (std::vector<std::string>{"Satellite:       ISS", "Satellite:       AO-7"}));
}

}  // namespace
}  // namespace korvel::testing
