// The set-up of a run: loading the element file, the list, the satellite
// prompt, the header, and the end of the run back at the menu.
#include <gtest/gtest.h>

#include "support/session.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

std::string withName(std::string record, const std::string& name, const std::string& number) {
  record.replace(record.find("ISS  "), 5, name);
  record.replace(record.find("25544"), 5, number);
  return record;
}

TEST(RunSetup, ScreenRunShowsLoadingListPromptAndHeader) {
  Session s;
  s.writeFile("KORVEL.ORB",
              "AMSAT listing\r\n" + ISS_RECORD + withName(ISS_RECORD, "OSCAR", "07530"));
  s.answer("", "", "", "", "", "s", "");
  // Stop the search at its first key poll.
  s.device.polledKeys.push_back("q");
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  const std::string expected =
      "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]? s\n"
      "\n"
      "Loading Satellites\n"
      "AMSAT listing\n"
      "Satellite:       ISS\n"
      "Satellite:       OSCAR\n"
      "Satellite LIST\n"
      "\n"
      "NO SATELLITE OBJ NO YEAR  263 EPOC  INC       Ecc     REVS   UP-FREQ  DN-FREQ\n"
      "-- --------- ------ --------------  --------  ------  ------- -------- --------\n"
      " 1 ISS       25544  2008  264.5178  51.6416   0.0007  15.7213   0.0000   0.0000\n"
      " 2 OSCAR     07530  2008  264.5178  51.6416   0.0007  15.7213   0.0000   0.0000\n"
      "\n"
      "Select visible Satellite if not ISS?\n"
      "\n"
      "Hit 'Q' at any time to STOP...\n"
      "\n"
      "KORVEL.EXE by Tev Strimbek, QZ0VLT\n"
      "OBJECT    DAY/TIME  FENCE AZ/EL/Range  Your AZ/EL/RANGE  SIGNAL(dB)\n"
      "--------  --------  -----------------  ----------------  ----------\n";
  EXPECT_NE(t.find(expected), std::string::npos) << t;
  EXPECT_EQ(s.program.engine.table.count, 2);
  EXPECT_EQ(s.program.objectName, "ISS  ");
  // "q" ended the run: the help screen and the menu again.
  EXPECT_EQ(s.row(1), "KORVEL.EXE version 1.2 by Tev Strimbek, QZ0VLT");
  EXPECT_EQ(s.row(24), "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?");
}

TEST(RunSetup, NextModeAsksNoSatellite) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  s.answer("", "", "", "", "", "n");
  s.device.polledKeys.push_back("Q");
  EXPECT_EQ(s.run(), "end of input");
  EXPECT_EQ(s.transcript().find("Select visible Satellite"), std::string::npos);
  EXPECT_EQ(s.program.satelliteNumber, 1);
}

TEST(RunSetup, FileRunWritesHeaderRecordAndPlotRunSavesPicture) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  s.answer("", "", "", "", "", "f", "");
  s.device.polledKeys.push_back("q");
  s.answer("p", "1");
  s.device.polledKeys.push_back("q");
  EXPECT_EQ(s.run(), "end of input");
  EXPECT_EQ(s.readFile("KORVEL.OUT"),
            "\"OBJECT\",\"DAY/TIME\",\"FENCE AZ\",\"FENCE EL\",\"FENCE Range\",\"Your AZ\","
            "\"Your EL\",\"Your RANGE\",\"SIGNAL(dB)\"\r\n");
  EXPECT_TRUE(std::filesystem::exists(s.directory() / "KORVEL.PNG"));
  // After a plot run the help screen and the menu stand on the graphics screen.
  EXPECT_TRUE(s.pc.screen.graphics);
  EXPECT_EQ(s.row(24), "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]?");
  // The plot's label colours are gone: the help text is in colour 7.
  EXPECT_EQ(s.pc.screen.colour, 7);
  EXPECT_EQ(s.pc.screen.rows[0][0].colour, 7);
}

TEST(RunSetup, FreshElementsImportInEveryRun) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  s.writeFile("VISUAL.TXT",
              "ISS (ZARYA)\r\n"
              "1 25544U 98067A   08265.51782528 -.00002182  00000-0 -11606-4 0  2928\r\n"
              "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n");
  // Two runs, each with the import's file prompt and the save question.
  s.answer("", "", "", "", "y", "s", "", "VISUAL", "n");
  s.device.polledKeys.push_back("q");
  s.answer("s", "", "VISUAL", "");
  s.device.polledKeys.push_back("q");
  EXPECT_EQ(s.run(), "end of input");
  const std::string t = s.transcript();
  std::size_t first = t.find("Enter name of NASA 2-line-element.TXT file to search? VISUAL");
  ASSERT_NE(first, std::string::npos) << t;
  EXPECT_NE(t.find("Enter name of NASA 2-line-element.TXT file to search? VISUAL", first + 1),
            std::string::npos);
  EXPECT_DOUBLE_EQ(s.program.engine.table.slots[1].epochDay, 265.51782528);
  // The second run saved: the file holds the new epoch.
  EXPECT_NE(s.readFile("KORVEL.ORB").find("Epoch time:      08265.51782528"), std::string::npos);
}

}  // namespace
}  // namespace korvel
