// The satellite catalogue: the sizes by number, objects without one left
// out, and one line naming the file and the line of what is wrong.
#include <gtest/gtest.h>

#include "passes/inputs/satcat.h"

namespace korvel::passes {
namespace {

// Small CSV texts go through parseSatelliteCatalogue, and each result is judged either by its map
// of sizes or by its single error string. Columns are found by their header names, here
// NORAD_CAT_ID third and RCS sixth. The quoted comma in "DEB, SMALL" must not shift the columns,
// and the CRLF ends must not spoil the RCS in the last one. Object 45000 has an empty RCS and gets
// no entry, so three rows leave two sizes.
TEST(SatelliteCatalogue, SizesByNumberFromTheColumnsNamed) {
  const SatelliteSizes s = parseSatelliteCatalogue(
      "OBJECT_NAME,OBJECT_ID,NORAD_CAT_ID,OBJECT_TYPE,OPS_STATUS_CODE,RCS\r\n"
      "ISS (ZARYA),1998-067A,25544,PAY,+,399.0524\r\n"
      "\"DEB, SMALL\",1999-025ABC,29000,DEB,,0.0123\r\n"
      "UNKNOWN,2020-001A,45000,PAY,,\r\n",
      "satcat.csv");
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.crossSection.size(), 2U);
  EXPECT_DOUBLE_EQ(s.crossSection.at(25544), 399.0524);
  EXPECT_DOUBLE_EQ(s.crossSection.at(29000), 0.0123);
  EXPECT_FALSE(s.crossSection.count(45000));
}

TEST(SatelliteCatalogue, WhatIsWrongNamesItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"NAME,RCS\nX,1\n", "satcat.csv:1: the header has no NORAD_CAT_ID or no RCS column"},
      {"NORAD_CAT_ID,RCS\n25544,big\n", "satcat.csv:2: RCS 'big' is not a size in square metres"},
      {"NORAD_CAT_ID,RCS\n25544,-1\n", "satcat.csv:2: RCS '-1' is not a size in square metres"},
      {"NORAD_CAT_ID,RCS\n\nISS,1\n", "satcat.csv:3: NORAD_CAT_ID 'ISS' is not a catalogue number"},
      {"NORAD_CAT_ID,RCS\n\"25544,1\n", "satcat.csv:2: a quoted field is not closed"},
      {"", "satcat.csv: no header line with NORAD_CAT_ID and RCS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSatelliteCatalogue(c.text, "satcat.csv").error, c.error);
  }
  EXPECT_NE(readSatelliteCatalogue("/nonexistent/satcat.csv").error.find("cannot be read"),
            std::string::npos);
}

}  // namespace
}  // namespace korvel::passes
