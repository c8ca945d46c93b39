// Saving the element file after an import: a table whose saved text would
// not load back keeps the old KORVEL.ORB, so the program can start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/session.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

// A record that loads, with a mean motion at the very top of the Double
// range: its 16-digit saved form, 1.797693134862316D+308, lies past it.
std::string topOfRangeRecord() {
  std::string record = ISS_RECORD;
  record.replace(record.find("ISS  "), 5, "OSCAR");
  record.replace(record.find("25544"), 5, "07530");
  record.replace(record.find("15.72125391"), 11, "1.7976931348623157E308");
  return record;
}

const char* const VISUAL =
    "ISS (ZARYA)\r\n"
    "1 25544U 98067A   08265.51782528 -.00002182  00000-0 -11606-4 0  2928\r\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n";

TEST(ElementSave, SaveThatWouldNotLoadBackKeepsTheOldFile) {
  Session s;
  const std::string old = ISS_RECORD + topOfRangeRecord();
  s.writeFile("KORVEL.ORB", old);
  s.writeFile("VISUAL.TXT", VISUAL);
  // A fresh import, a Screen run of satellite 1, then Y at the save question.
  s.answer("", "", "", "", "y", "s", "", "VISUAL", "y");
  const std::string how = s.run();
  EXPECT_TRUE(how.starts_with("Overflow in module KORVEL   at address ")) << how;
  EXPECT_EQ(s.readFile("KORVEL.ORB"), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(s.directory()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"KORVEL.ORB", "VISUAL.TXT"}));

  // The next start loads the file it kept and runs.
  Program next;
  s.answer("", "", "", "", "", "s", "");
  s.device.polledKeys.push_back("q");
  EXPECT_THROW(runProgram(s.pc, next), EndOfInput);
  EXPECT_EQ(next.engine.table.count, 2);
  EXPECT_NE(s.transcript().find("OBJECT    DAY/TIME  FENCE AZ/EL/Range"), std::string::npos);
}

}  // namespace
}  // namespace korvel
