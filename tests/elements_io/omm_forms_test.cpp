// The four OMM forms read: the committed fixtures (tests/data/omm, written
// from sets.tle by tools/make_omm.py) give the sets of the two-line file,
// and each reader copes with what its form allows and names what it
// cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "elements_io/element_text.h"

namespace korvel::elements_io {
namespace {

// Read in binary so that line ends and a byte order mark reach the readers as they are in the
// file. A file that cannot be opened gives an empty string, which shows up only in the checks of
// the caller.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/omm/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pairs that are easily confused stand here: a first line beginning with CCSDS_OMM_VERS is CSV
// when commas follow and KVN when an equals sign does, and a byte order mark and blank lines
// before the bracket do not hide JSON.
TEST(OmmForms, TheFormIsToldByContent) {
  const struct {
    std::string bytes;
    ElementForm form;
  } cases[] = {
      {fixture("sets.tle"), ElementForm::TwoLine},
      {fixture("sets.csv"), ElementForm::OmmCsv},
      {fixture("sets.json"), ElementForm::OmmJson},
      {fixture("sets.xml"), ElementForm::OmmXml},
      {fixture("sets.kvn"), ElementForm::OmmKvn},
      {"\xEF\xBB\xBF\r\n  [ ]", ElementForm::OmmJson},
      {"<omm id=\"CCSDS_OMM_VERS\"></omm>", ElementForm::OmmXml},
      {"CCSDS_OMM_VERS,COMMENT,OBJECT_NAME,NORAD_CAT_ID\r\n", ElementForm::OmmCsv},
      {"\"OBJECT_NAME\",\"NORAD_CAT_ID\"\n", ElementForm::OmmCsv},
      {"CCSDS_OMM_VERS = 3.0\n", ElementForm::OmmKvn},
      {"TITLE\r\nSatellite:       ISS\r\n", ElementForm::OwnFile},
      {"<!DOCTYPE html>\n<html>", ElementForm::TwoLine},  // read as text: no set, then named
  };
  for (const auto& c : cases) EXPECT_EQ(elementFormOf(c.bytes), c.form) << c.bytes.substr(0, 20);
}

TEST(OmmForms, EveryFormGivesTheSetsOfTheTwoLineFile) {
  const sgp4::TwoLineText tle = sgp4::readTwoLineText(fixture("sets.tle"));
  // The counts are asserted before the comparison, since an empty fixture would otherwise leave
  // the loops below with nothing to compare and the test would pass.
  ASSERT_EQ(tle.sets.size(), 4U);
  ASSERT_TRUE(tle.warnings.empty());
  for (const char* name : {"sets.csv", "sets.json", "sets.xml", "sets.kvn"}) {
    SCOPED_TRACE(name);
    std::string bytes = fixture(name);
    const OmmText omm = readOmmText(elementFormOf(bytes), bytes);
    ASSERT_TRUE(omm.warnings.empty()) << omm.warnings[0].reason;
    ASSERT_EQ(omm.sets.size(), tle.sets.size());
    // Sets are paired by index, so each form must also keep the order of the two-line file.
    for (std::size_t i = 0; i < omm.sets.size(); ++i) {
      const sgp4::TwoLineElements &a = omm.sets[i], &b = tle.sets[i];
      EXPECT_EQ(a.catalogNumber, b.catalogNumber);
      EXPECT_EQ(a.catalog, b.catalog);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.designator, b.designator);
      EXPECT_EQ(a.epochYear, b.epochYear);
      // The OMM epoch is the two-line epoch to the microsecond.
      EXPECT_NEAR(a.epochDay, b.epochDay, 0.6e-6 / 86400);
      // The exporter's values come back through radians: a few units in the
      // last place. The derivatives are the numbers the two-line set prints.
      for (const auto& [x, y] : {std::pair{a.meanMotion, b.meanMotion},
                                 {a.eccentricity, b.eccentricity},
                                 {a.inclination, b.inclination},
                                 {a.rightAscension, b.rightAscension},
                                 {a.argumentOfPerigee, b.argumentOfPerigee},
                                 {a.meanAnomaly, b.meanAnomaly},
                                 {a.bstar, b.bstar},
                                 {a.meanMotionDot, b.meanMotionDot},
                                 {a.meanMotionDdot, b.meanMotionDdot}})
        EXPECT_NEAR(x, y, 1e-13 * std::fabs(y));
      // The bound of the loop above is relative, so it shrinks to 0 when the two-line value is 0:
      // such a value has to come back as exactly 0.
      EXPECT_EQ(a.elementSetNumber, b.elementSetNumber);
      EXPECT_EQ(a.revolutionNumber, b.revolutionNumber);
      // The lines run parallel to the sets, one for each, and count from 1.
      EXPECT_GT(omm.lines[i], 0);
    }
  }
}

// Ten keys, matched by position with the ten values of RECORD_VALUES; a change to one list needs
// the same change in the other. No value holds a comma, so the CSV test can paste the lists in as
// they are and the KVN test can split them at commas.
constexpr const char* RECORD_KEYS =
    "EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,"
    "NORAD_CAT_ID,BSTAR,MEAN_MOTION_DOT";
constexpr const char* RECORD_VALUES =
    "2026-07-19T06:00:00,15.06,.0001,53,10,90,270,115544,.0001,.00001";

TEST(OmmForms, CsvColumnsInAnyOrderQuotesAndBrokenLines) {
  const std::string text = std::string("\xEF\xBB\xBF") + "X,OBJECT_NAME," + RECORD_KEYS +
                           ",EPHEMERIS_TYPE\r\n" + "1,\"SAT, ONE\"," + RECORD_VALUES + ",0\r\n" +
                           "\r\n" + "2,TWO," + RECORD_VALUES + ",4\r\n" + "3,THREE," +
                           RECORD_VALUES + ",0,extra\r\n" + "4,FOUR,2026-07-19\r\n";
  const OmmText omm = readOmmCsv(text);
  ASSERT_EQ(omm.sets.size(), 1U);
  // The comma inside the quotes belongs to the name; split there, the row would have 14 fields and
  // be refused.
  EXPECT_EQ(omm.sets[0].name, "SAT, ONE");
  EXPECT_EQ(omm.lines[0], 2);
  ASSERT_EQ(omm.warnings.size(), 3U);
  EXPECT_EQ(omm.warnings[0].line, 4);
  EXPECT_EQ(omm.warnings[0].catalogNumber, 115544);
  EXPECT_EQ(omm.warnings[0].reason,
            "line 4, NORAD_CAT_ID 115544: EPHEMERIS_TYPE 4 is an element set of another "
            "propagator, not SGP4");
  EXPECT_EQ(omm.warnings[1].reason, "line 5: 14 fields, the header names 13");
  // A row that is too short is reported by the first value it lacks, not by its count of fields as
  // a row that is too long is.
  EXPECT_EQ(omm.warnings[2].reason.substr(0, 20), "line 6: missing MEAN");
}

// The good object mixes numbers and strings for its values, has a null that counts as absent, an
// escaped letter that must come out as UTF-8, and a nested value under an unknown key that must be
// passed over.
TEST(OmmForms, JsonNumbersOrStringsNullsAndABrokenEnd) {
  const std::string good =
      R"({"EPOCH":"2026-07-19T06:00:00","MEAN_MOTION":15.06,"ECCENTRICITY":"0.0001",)"
      R"("INCLINATION":53,"RA_OF_ASC_NODE":10,"ARG_OF_PERICENTER":90,"MEAN_ANOMALY":270,)"
      R"("NORAD_CAT_ID":"115544","BSTAR":1e-4,"MEAN_MOTION_DOT":1E-5,"MEAN_MOTION_DDOT":null,)"
      R"("OBJECT_NAME":"A\u00e9","EXTRA":{"x":[1,2]}})";
  std::string one = good;
  OmmText omm = readOmmJson(one);
  ASSERT_EQ(omm.sets.size(), 1U) << (omm.warnings.empty() ? "" : omm.warnings[0].reason);
  EXPECT_EQ(omm.sets[0].name, "A\xC3\xA9");
  EXPECT_EQ(omm.sets[0].bstar, 1e-4);
  std::string many = "[\n" + good + ",\n7,\n" + good.substr(0, good.size() - 1) +
                     R"(,"INCLINATION":true},)" + "\n" + good + ",\n{\"EPOCH\": }]";
  omm = readOmmJson(many);
  EXPECT_EQ(omm.sets.size(), 2U);
  ASSERT_EQ(omm.warnings.size(), 3U);
  EXPECT_EQ(omm.warnings[0].reason, "object 2: not an object of OMM keys");
  EXPECT_EQ(omm.warnings[0].line, 3);
  EXPECT_EQ(omm.warnings[1].reason,
            "object 3, NORAD_CAT_ID 115544: INCLINATION is given twice in one record");
  // Only the start is compared, because the text in the brackets is the detail of the parse error.
  EXPECT_EQ(omm.warnings[2].reason.substr(0, 36), "the JSON breaks off after object 4 (");
  EXPECT_NE(omm.warnings[2].reason.find("object 5 and the rest of the file not read"),
            std::string::npos)
      << omm.warnings[2].reason;
}

TEST(OmmForms, XmlBareOmmPrefixesAndBrokenDocuments) {
  std::string bare =
      "<omm><body><segment><metadata><OBJECT_NAME>A &amp; B</OBJECT_NAME>"
      "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata><data><meanElements>"
      "<EPOCH>2026-07-19T06:00:00</EPOCH><MEAN_MOTION>15.06</MEAN_MOTION>"
      "<ECCENTRICITY>.0001</ECCENTRICITY><INCLINATION>53</INCLINATION>"
      "<RA_OF_ASC_NODE>10</RA_OF_ASC_NODE><ARG_OF_PERICENTER>90</ARG_OF_PERICENTER>"
      "<MEAN_ANOMALY>270</MEAN_ANOMALY></meanElements><tleParameters>"
      "<NORAD_CAT_ID>5</NORAD_CAT_ID><BSTAR>0</BSTAR><MEAN_MOTION_DOT>0</MEAN_MOTION_DOT>"
      "</tleParameters></data></segment></body></omm>";
  // The reader gets a copy, so that bare is still whole for the variants built from it below,
  // whatever the reader does to its text.
  std::string copy = bare;
  OmmText omm = readOmmXml(copy);
  ASSERT_EQ(omm.sets.size(), 1U);
  EXPECT_EQ(omm.sets[0].name, "A & B");
  // The catalogue text is filled up to five digits, while the reasons further down quote the 5 as
  // the record writes it.
  EXPECT_EQ(omm.sets[0].catalog, "00005");
  std::string theory = bare;
  // Looked for with its angle brackets, so that the content of the element is replaced; 6 is the
  // length of ">SGP4<".
  theory.replace(theory.find(">SGP4<"), 6, ">SGP4-XP<");
  omm = readOmmXml(theory);
  ASSERT_EQ(omm.warnings.size(), 1U);
  EXPECT_EQ(omm.warnings[0].reason,
            "segment 1, NORAD_CAT_ID 5: MEAN_ELEMENT_THEORY \"SGP4-XP\" is not SGP4");
  // A broken segment costs only itself; one cut off by the file's end too.
  const std::size_t from = bare.find("<segment>");
  // From the opening tag to the end of the closing one: 10 is the length of "</segment>".
  const std::string segment = bare.substr(from, bare.find("</segment>") + 10 - from);
  std::string broken = "<ndm>\n<!-- <segment> -->\n<omm><body>" + segment +
                       "\n<segment><data>\n<x></data></segment>\n" + segment + "\n<segment><data>";
  omm = readOmmXml(broken);
  EXPECT_EQ(omm.sets.size(), 2U);
  ASSERT_EQ(omm.warnings.size(), 2U);
  EXPECT_EQ(omm.warnings[0].line, 5);
  EXPECT_EQ(omm.warnings[0].reason.substr(0, 36), "segment 2: not well-formed XML (Star");
  EXPECT_EQ(omm.warnings[1].line, 7);
  EXPECT_EQ(omm.warnings[1].reason, "segment 4: the file ends inside it");
  std::string other = "<rss><channel/></rss>";
  omm = readOmmXml(other);
  ASSERT_EQ(omm.warnings.size(), 1U);
  EXPECT_EQ(omm.warnings[0].reason, "the XML holds no OMM segment");
}

TEST(OmmForms, KvnMessagesUnitsCommentsAndBrokenLines) {
  std::string message = "CCSDS_OMM_VERS = 2.0\r\nCOMMENT anything\r\n";
  const std::string keys = RECORD_KEYS, values = RECORD_VALUES;
  // Walks both lists in step and writes one line for each key. The last item has no comma after
  // it, so find gives npos, substr then takes the rest and k ends the loop. Were there fewer
  // values than keys, substr would throw.
  for (std::size_t k = 0, v = 0; k != std::string::npos;) {
    const std::size_t kn = keys.find(',', k), vn = values.find(',', v);
    // The 11 letters compared fit MEAN_MOTION_DOT as well as MEAN_MOTION, so both lines get a unit
    // in brackets, which the reader has to drop.
    message += keys.substr(k, kn == std::string::npos ? kn : kn - k) + " = " +
               values.substr(v, vn == std::string::npos ? vn : vn - v) +
               (keys.substr(k, 11) == "MEAN_MOTION" ? " [rev/day]" : "") + "\r\n";
    k = kn == std::string::npos ? kn : kn + 1;
    v = vn == std::string::npos ? vn : vn + 1;
  }
  const std::string text = message + "\r\n" + message + "THIS LINE\r\n" + message;
  const OmmText omm = readOmmKvn(text);
  EXPECT_EQ(omm.sets.size(), 2U);
  EXPECT_EQ(omm.lines[1], 27);
  ASSERT_EQ(omm.warnings.size(), 1U);
  // A line that cannot be read costs the whole message it stands in, even though all the values
  // before it were good.
  EXPECT_EQ(omm.warnings[0].reason, "message 2, NORAD_CAT_ID 115544: line 26 is not KEY = value");
}

// An XML declaration does not settle the matter: the element after it tells a web page from other
// XML. In the last case the escape byte is replaced by a question mark, so a quoted line cannot
// send control sequences to a terminal.
TEST(OmmForms, WhatAFileWithoutSetsHolds) {
  const struct {
    const char* bytes;
    const char* holds;
  } cases[] = {
      {"", "the file is empty"},
      {"\r\n \r\n", "the file holds only blank lines"},
      {"<!DOCTYPE html>\n<html>", "the first line looks like HTML (a web page, not element sets)"},
      {"<?xml version=\"1.0\"?>\n<html>",
       "the first line looks like HTML (a web page, not element sets)"},
      {"<?xml version=\"1.0\"?>\n<rss/>", "the first line looks like XML of another kind"},
      {"hello\x1b[2J\n", "the first line is 'hello?[2J'"},
  };
  for (const auto& c : cases) EXPECT_EQ(whatTextHolds(c.bytes), c.holds);
}

}  // namespace
}  // namespace korvel::elements_io
