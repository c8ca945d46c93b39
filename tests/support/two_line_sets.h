// Two-line element sets of the ISS and the table the import tests refresh
// with them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "elements/two_line_import.h"
#include "support/workspace.h"

namespace korvel::testing {

inline const std::string ISS_1 =
    "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993";
inline const std::string ISS_2 =
    "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106";
inline const std::string ISS_1_OLDER =
    "1 25544U 98067A   18135.61844383  .00002728  00000-0  48567-4 0  9998";
inline const std::string ISS_2_OLDER =
    "2 25544  51.6402 181.0633 0004018  88.8954  22.2246 15.54059185113452";

inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A table with the ISS (old elements) in slot 1 and a second set in slot 2.
inline ElementTable issTable() {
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
inline void importFile(Workspace& w, ElementTable& table, const std::string& fileName,
                       const std::string& bytes, const std::string& answer,
                       const std::string& objectName = "ISS  ") {
  Workspace::writeFile(fileName, bytes);
  w.answer(answer, "N");
  importTwoLineFile(w.pc, table, std::max(table.count, 1), objectName);
}

inline void expectIssJuly2018(const ElementSet& s) {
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

}  // namespace korvel::testing
