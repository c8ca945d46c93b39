// Moments as text: what --from accepts, and the UTC and local texts of the
// output, to the tenth of a second.
#include "passes/inputs/time_text.h"

#include <gtest/gtest.h>

#include "support/time_zone.h"

namespace korvel::passes {
namespace {

using testing::TimeZone;
using testing::US_EASTERN;

constexpr double SEP_20_2008_NOON_UTC = 1221912000.0;
constexpr double NOW = 1700000000.25;

TEST(ParseMoment, AcceptedForms) {
  const TimeZone zone(US_EASTERN);
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"now", NOW},
      {"2008-09-20T12:00:00Z", SEP_20_2008_NOON_UTC},
      {"2008-09-20t12:00:00z", SEP_20_2008_NOON_UTC},
      {"2008-09-20 12:00:00Z", SEP_20_2008_NOON_UTC},
      {"2008-09-20T12:00Z", SEP_20_2008_NOON_UTC},
      {"2008-09-20T12:00:00.25Z", SEP_20_2008_NOON_UTC + 0.25},
      {"2008-09-20T12:00:00,5Z", SEP_20_2008_NOON_UTC + 0.5},
      {"2008-09-20T08:00:00-04:00", SEP_20_2008_NOON_UTC},
      {"2008-09-20T08:00:00-0400", SEP_20_2008_NOON_UTC},
      {"2008-09-20T17:30:00+05:30", SEP_20_2008_NOON_UTC},
      {"2008-09-20T14:00:00+02", SEP_20_2008_NOON_UTC},
      {"2008-09-19T24:00:00Z", SEP_20_2008_NOON_UTC - 12 * 3600},
      // Local time of the system zone: daylight-saving time in September,
      // standard time in January.
      {"2008-09-20T08:00:00", SEP_20_2008_NOON_UTC},
      {"2008-09-20T08:00", SEP_20_2008_NOON_UTC},
      {"2008-09-20", SEP_20_2008_NOON_UTC - 8 * 3600},
      {"2008-01-15T07:00:00", 1200398400.0},
  };
  for (const auto& c : cases) {
    const std::optional<double> t = parseMoment(c.text, NOW);
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*t, c.expected) << c.text;
  }
}

TEST(ParseMoment, RefusedTexts) {
  for (const char* text : {"",
                           "Now",
                           "yesterday",
                           "2008-9-20",
                           "08-09-20T12:00:00Z",
                           "2008-09-20T12",
                           "2008-09-20T1200",
                           "2008-13-01T00:00:00Z",
                           "2008-02-30T00:00:00Z",
                           "2007-02-29",
                           "2008-09-20T25:00:00Z",
                           "2008-09-20T24:00:01Z",
                           "2008-09-20T12:60:00Z",
                           "2008-09-20T12:00:61Z",
                           "2008-09-20T12:00:00.Z",
                           "2008-09-20T12:00:00+24:00",
                           "2008-09-20T12:00:00+05:60",
                           "2008-09-20T12:00:00Q",
                           "2008-09-20T12:00:00Z junk",
                           "2008-09-20T12:00:00+5",
                           "2008-09-20\n12:00:00Z"}) {
    EXPECT_FALSE(parseMoment(text, NOW).has_value()) << text;
  }
}

TEST(MomentText, UtcToTheNearestTenth) {
  const struct {
    double t;
    const char* expected;
  } cases[] = {
      {SEP_20_2008_NOON_UTC, "2008-09-20T12:00:00.0Z"},
      {SEP_20_2008_NOON_UTC + 0.04, "2008-09-20T12:00:00.0Z"},
      {SEP_20_2008_NOON_UTC + 0.05, "2008-09-20T12:00:00.1Z"},
      {SEP_20_2008_NOON_UTC + 7.34, "2008-09-20T12:00:07.3Z"},
      // Rounding carries into the minute, the hour and the day.
      {SEP_20_2008_NOON_UTC + 12 * 3600 - 0.02, "2008-09-21T00:00:00.0Z"},
      {0, "1970-01-01T00:00:00.0Z"},
      {-0.3, "1969-12-31T23:59:59.7Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(utcText(c.t), c.expected) << c.t;
}

TEST(MomentText, LocalWithTheZoneOffsetInEffect) {
  const TimeZone zone(US_EASTERN);
  EXPECT_EQ(localText(SEP_20_2008_NOON_UTC + 7.34), "2008-09-20T08:00:07.3-04:00");
  EXPECT_EQ(localText(1200398400.0), "2008-01-15T07:00:00.0-05:00");
  // The same tenth as the UTC text, also when it rounds over a minute.
  EXPECT_EQ(localText(SEP_20_2008_NOON_UTC - 0.01), "2008-09-20T08:00:00.0-04:00");
  const LocalTableTime table = localTableTime(SEP_20_2008_NOON_UTC + 7.34);
  EXPECT_EQ(table.dateTime, "2008-09-20 08:00:07.3");
  EXPECT_EQ(table.zone, "EDT");

  const TimeZone india("IST-5:30");
  EXPECT_EQ(localText(SEP_20_2008_NOON_UTC), "2008-09-20T17:30:00.0+05:30");
  const TimeZone utc("UTC0");
  EXPECT_EQ(localText(SEP_20_2008_NOON_UTC), "2008-09-20T12:00:00.0+00:00");
}

// The zone read once over a window gives what the C library gives for every
// moment, across daylight-saving changes, a zone off by half an hour, and
// one that changes by 30 minutes (Lord Howe Island).
TEST(MomentText, ALocalZoneReadOnceAgreesEverywhere) {
  const struct {
    const char* zone;
    double start;
  } cases[] = {
      {US_EASTERN, 1225526400.0},  // 2008-11-01, the change back on 2 November
      {US_EASTERN, 1205020800.0},  // 2008-03-09, the change forward
      {"IST-5:30", 1221912000.0}, {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", 1238889600.0},  // 2009-04-05
      {"UTC0", 1221912000.0},
  };
  for (const auto& c : cases) {
    const TimeZone zone(c.zone);
    const double end = c.start + 3 * 86400;
    const LocalZone read = localZoneOver(c.start, end);
    for (double t = c.start; t <= end; t += 61.7) {
      ASSERT_EQ(localText(t, read), localText(t)) << c.zone << " " << t;
      const LocalTableTime a = localTableTime(t, read), b = localTableTime(t);
      ASSERT_EQ(a.dateTime, b.dateTime) << c.zone << " " << t;
      ASSERT_EQ(a.zone, b.zone) << c.zone << " " << t;
    }
    // Outside its window it still answers.
    EXPECT_EQ(localText(c.start - 86400, read), localText(c.start - 86400));
  }
  const TimeZone eastern(US_EASTERN);
  EXPECT_EQ(localZoneOver(1225526400.0, 1225526400.0 + 3 * 86400).spans.size(), 2U);
}

}  // namespace
}  // namespace korvel::passes
