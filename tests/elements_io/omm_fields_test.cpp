// One OMM record to an element set: the values as their text says, the
// epoch from its ISO time, and every record that must not be run refused
// with its reason.
#include <gtest/gtest.h>

#include <map>

#include "elements_io/omm_fields.h"

namespace korvel::elements_io {
namespace {

using Record = std::map<std::string, std::string>;

// The baseline record: it is accepted as it stands, and the other tests change one key of it at a
// time, so a refusal can only come from that key. It has no MEAN_ELEMENT_THEORY, which shows that
// a record without one runs. Numbers without a leading zero, such as .0001234 and -.22483E-4, are
// here on purpose.
const Record GOOD = {
    {"OBJECT_NAME", "NEW SAT"},
    {"OBJECT_ID", "2026-140B"},
    {"EPOCH", "2026-07-19T06:00:00.000000"},
    {"MEAN_MOTION", "15.06"},
    {"ECCENTRICITY", ".0001234"},
    {"INCLINATION", "53.05"},
    {"RA_OF_ASC_NODE", "10.5"},
    {"ARG_OF_PERICENTER", "90"},
    {"MEAN_ANOMALY", "270.25"},
    {"EPHEMERIS_TYPE", "0"},
    {"CLASSIFICATION_TYPE", "U"},
    {"NORAD_CAT_ID", "115544"},
    {"ELEMENT_SET_NO", "999"},
    {"REV_AT_EPOCH", "12"},
    {"BSTAR", "-.22483E-4"},
    {"MEAN_MOTION_DOT", "-1.6E-7"},
    {"MEAN_MOTION_DDOT", "0"},
};

// Takes the path of a reader: look up each key, give its value to the fields, then build the set.
// A key that ommKeyOf does not know is skipped without a word. The map hands the keys over in
// alphabetical order and holds each once, so neither file order nor a repeated key can be tested
// through here.
std::optional<sgp4::TwoLineElements> convert(const Record& record, std::string& problem) {
  OmmFields fields;
  for (const auto& [key, value] : record)
    if (const auto k = ommKeyOf(key)) fields.give(*k, value);
  return elementsOfOmm(fields, problem);
}

Record with(Record r, const std::string& key, const std::string& value) {
  if (value == "<none>")
    r.erase(key);
  else
    r[key] = value;
  return r;
}

TEST(OmmFields, ValuesAsTheirTextSays) {
  std::string problem;
  const auto set = convert(GOOD, problem);
  ASSERT_TRUE(set) << problem;
  EXPECT_EQ(set->catalogNumber, 115544);
  EXPECT_EQ(set->catalog, "115544");
  EXPECT_EQ(set->name, "NEW SAT");
  // The designator takes the form of the two-line set: the century and the hyphen go, so 2026-140B
  // becomes 26140B.
  EXPECT_EQ(set->designator, "26140B");
  EXPECT_EQ(set->epochYear, 2026);
  EXPECT_DOUBLE_EQ(set->epochDay, 200.25);  // 19 July is day 200
  // Compared exactly, not nearly: the text must become the same double that the compiler makes of
  // the literal, so a conversion of units on the way would show up here.
  EXPECT_EQ(set->meanMotion, 15.06);
  EXPECT_EQ(set->eccentricity, 0.0001234);
  EXPECT_EQ(set->bstar, -0.22483e-4);
  EXPECT_EQ(set->meanMotionDot, -1.6e-7);
  EXPECT_EQ(set->elementSetNumber, 999);
  EXPECT_EQ(set->revolutionNumber, 12);
}

TEST(OmmFields, EpochForms) {
  const struct {
    const char* epoch;
    int year;
    double day;
  } cases[] = {
      {"2024-03-01T00:00:00", 2024, 61},  // after 29 February
      {"2023-03-01T00:00:00", 2023, 60},
      {"2024-12-31T12:00:00.5Z", 2024, 366.5 + 0.5 / 86400},
      {"2026-200T06:00:00.000000", 2026, 200.25},  // day-of-year form
      {"2020-10-13T04:52:48.472320", 2020, 287 + (4 * 3600 + 52 * 60 + 48.472320) / 86400},
  };
  // The day counts from 1.0 at 1 January 0h. For 2020-10-13, September of a leap year ends on day
  // 274, so the date is day 287 and the time of day is the fraction added to it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epoch);
    std::string problem;
    const auto set = convert(with(GOOD, "EPOCH", c.epoch), problem);
    ASSERT_TRUE(set) << problem;
    EXPECT_EQ(set->epochYear, c.year);
    // 1e-12 of a day is less than a tenth of a microsecond, so the last digit of the seconds'
    // fraction still counts.
    EXPECT_NEAR(set->epochDay, c.day, 1e-12);
  }
}

// The limits are tried at their edges: mean motion excludes both 0 and 20, eccentricity excludes
// 1, and 1000000000 is the first catalogue number too large. The text "inf" must not pass as a
// number, and 30 February has the right form but is no date.
TEST(OmmFields, RecordsThatMustNotBeRun) {
  const struct {
    const char* key;
    const char* value;
    const char* reason;
  } cases[] = {
      {"EPHEMERIS_TYPE", "4", "EPHEMERIS_TYPE 4 is an element set of another propagator, not SGP4"},
      {"MEAN_ELEMENT_THEORY", "DSST", "MEAN_ELEMENT_THEORY \"DSST\" is not SGP4"},
      {"EPOCH", "<none>", "missing EPOCH"},
      {"BSTAR", "", "missing BSTAR"},
      {"ECCENTRICITY", "abc", "ECCENTRICITY \"abc\" is not a number"},
      {"MEAN_MOTION", "inf", "MEAN_MOTION \"inf\" is not a number"},
      {"NORAD_CAT_ID", "B5544", "NORAD_CAT_ID \"B5544\" is not a whole number"},
      {"NORAD_CAT_ID", "1000000000", "NORAD_CAT_ID \"1000000000\" is above 999999999"},
      {"ECCENTRICITY", "1.0", "ECCENTRICITY 1.0 is outside [0, 1)"},
      {"ECCENTRICITY", "-0.1", "ECCENTRICITY -0.1 is outside [0, 1)"},
      {"MEAN_MOTION", "0", "MEAN_MOTION 0 rev/day is not above 0 and below 20"},
      {"MEAN_MOTION", "20", "MEAN_MOTION 20 rev/day is not above 0 and below 20"},
      {"INCLINATION", "181", "INCLINATION 181 degrees is outside 0 to 180"},
      {"MEAN_ANOMALY", "-1", "MEAN_ANOMALY -1 degrees is outside 0 to 360"},
      {"EPOCH", "2026-02-30T00:00:00",
       "EPOCH \"2026-02-30T00:00:00\" is not a UTC time such as 2026-07-01T12:00:00.000000"},
      {"EPOCH", "26200.25",
       "EPOCH \"26200.25\" is not a UTC time such as 2026-07-01T12:00:00.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    std::string problem;
    EXPECT_FALSE(convert(with(GOOD, c.key, c.value), problem));
    // The whole sentence is compared, so any change of wording in a reason has to be made here
    // too. The value is quoted as the record writes it, 1.0 and not 1.
    EXPECT_EQ(problem, c.reason);
  }
  // SGP4 by name, and the ephemeris types of SGP4 sets, run.
  std::string problem;
  EXPECT_TRUE(convert(with(GOOD, "MEAN_ELEMENT_THEORY", "SGP4"), problem)) << problem;
  EXPECT_TRUE(convert(with(GOOD, "EPHEMERIS_TYPE", "2"), problem)) << problem;
  // The second derivative may be absent, unlike EPOCH and BSTAR above.
  EXPECT_TRUE(convert(with(GOOD, "MEAN_MOTION_DDOT", "<none>"), problem)) << problem;
}

// Fills the fields directly, because a map cannot hold a key twice. The second epoch is itself a
// valid time, so the refusal is due to the repetition alone and neither value is preferred.
TEST(OmmFields, AKeyGivenTwiceIsRefused) {
  OmmFields fields;
  // The result of ommKeyOf is used unchecked here, so every key of GOOD has to be one that it
  // knows.
  for (const auto& [key, value] : GOOD) fields.give(*ommKeyOf(key), value);
  fields.give(OmmKey::Epoch, "2026-07-20T00:00:00");
  std::string problem;
  EXPECT_FALSE(elementsOfOmm(fields, problem));
  EXPECT_EQ(problem, "EPOCH is given twice in one record");
}

}  // namespace
}  // namespace korvel::elements_io
