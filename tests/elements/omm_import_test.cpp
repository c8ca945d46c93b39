// The import of an OMM file: the records of the slots' numbers are shown
// and taken as the two-line sets they would be, in file order with the
// records that cannot be used; other numbers are passed over in silence.
#include <gtest/gtest.h>

#include "elements/two_line_import.h"
#include "support/two_line_sets.h"
#include "support/workspace.h"

namespace korvel::testing {
namespace {

std::string ommObject(const std::string& id, const std::string& type, const std::string& name) {
  return R"({"OBJECT_NAME":")" + name + R"(","OBJECT_ID":"1998-067A",)" +
         R"("EPOCH":"2018-07-03T19:25:57.304128","MEAN_MOTION":15.54005638,)" +
         R"("ECCENTRICITY":0.0003435,"INCLINATION":51.6414,"RA_OF_ASC_NODE":295.8524,)" +
         R"("ARG_OF_PERICENTER":262.6267,"MEAN_ANOMALY":204.2868,"EPHEMERIS_TYPE":)" + type +
         R"(,"CLASSIFICATION_TYPE":"U","NORAD_CAT_ID":)" + id +
         R"(,"ELEMENT_SET_NO":999,"REV_AT_EPOCH":12110,"BSTAR":3.1745e-05,)" +
         R"("MEAN_MOTION_DOT":1.614e-05,"MEAN_MOTION_DDOT":0})";
}

TEST(OmmImport, RecordsOfTheSlotsShownAsTwoLineSets) {
  Workspace w;
  ElementTable table = issTable();
  table.slots[2].catalogNumber = "B5544";  // 115544 in a five-character field
  const ElementSet before = table.slots[2];
  const std::string json = "[\n" + ommObject("99999", "0", "OTHER") + ",\n" +
                           ommObject("115544", "4", "NEW ONE") + ",\n" +
                           ommObject("25544", "0", "ISS (ZARYA)") + ",\n" +
                           ommObject("115545", "\"x\"", "NOT SHOWN") + "\n]\n";
  importFile(w, table, "fresh.json", json, "fresh.json");
  // The screen after the prompt (a line over 80 columns takes two rows).
  const std::vector<std::string> shown = {
      "Scanning the file fresh.json for these satellites...",
      "Set at line 3 not used: object 2, NORAD_CAT_ID 115544: EPHEMERIS_TYPE 4 is an el",
      "ement set of another propagator, not SGP4",
      "ISS (ZARYA",
      ISS_1,
      ISS_2,
      "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? N",
  };
  const std::vector<std::string> screen = w.transcript();
  ASSERT_GE(screen.size(), 4U);
  EXPECT_EQ(std::vector<std::string>(screen.begin() + 4, screen.end()), shown);
  expectIssJuly2018(table.slots[1]);
  EXPECT_EQ(table.slots[2].epochDay, before.epochDay);  // nothing of a bad record is used

  // The same record for 115544 as an SGP4 set refreshes the Alpha-5 slot.
  Workspace again;
  importFile(again, table, "fresh.json", "[" + ommObject("115544", "0", "NEW ONE") + "]",
             "fresh.json");
  ASSERT_GE(again.transcript().size(), 7U);
  EXPECT_EQ(again.transcript()[6].substr(0, 8), "1 B5544U");
  EXPECT_EQ(table.slots[2].epochDay, 184.80969102);
  EXPECT_EQ(table.slots[2].inclination, 51.6414f);
  EXPECT_EQ(table.slots[2].catalogNumber, "B5544");
}

}  // namespace
}  // namespace korvel::testing
