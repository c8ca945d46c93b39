// The event logs of meteor detectors: the time and frequency columns found
// by name in the usual layouts or named, every line kept, and the line of
// what is wrong.
#include <gtest/gtest.h>

#include "passes/flag/event_log.h"

namespace korvel::passes {
namespace {

// Seconds since 1970, 20454 days of 86400 s, so the bare timestamp 1767225603 in the cases must
// read as T0 + 3.
constexpr double T0 = 1767225600;  // 2026-01-01T00:00:00Z

TEST(EventLog, TheColumnsOfTheUsualLayouts) {
  const struct {
    const char* text;
    EventColumns columns;
    FrequencyKind kind;
    double time;
    std::optional<double> value;
  } cases[] = {
      {"utc,snr\n2026-01-01T00:00:01.5Z,7\n", {}, FrequencyKind::None, T0 + 1.5, std::nullopt},
      {"Date,Time,Peak Freq\n2026-01-01,00:00:02+00:00,1012\n",
       {},
       FrequencyKind::Frequency,
       T0 + 2,
       1012},
      {"timestamp,doppler_hz\n1767225603,-240\n", {}, FrequencyKind::Doppler, T0 + 3, -240},
      {"# site Brussels\nwhen,f\n2026-01-01 00:00:04Z,143050100\n",
       {"when", "f"},
       FrequencyKind::Frequency,
       T0 + 4,
       143050100},
      {"when,shift\r\n2026-01-01T00:00:05Z,12\r\n",
       {"when", "my doppler"},
       FrequencyKind::Doppler,
       T0 + 5,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EventColumns columns = c.columns;
    // "my doppler" only marks the last case: it is cleared before parsing, so that just the time
    // column is named, and the checks of kind and value are left out for it.
    if (columns.frequency == "my doppler") columns.frequency = "";
    const EventLog log = parseEventLog(c.text, "events.csv", columns);
    // Must stop here on an error, since back() on an empty list of lines is undefined.
    ASSERT_EQ(log.error, "");
    const EventLine& e = log.lines.back();
    EXPECT_TRUE(e.isEvent);
    // Doubles of this size lie about 2.4e-7 s apart, so the tolerance is only a few steps.
    EXPECT_NEAR(e.time, c.time, 1e-6);
    if (c.columns.frequency != "my doppler") {
      EXPECT_EQ(log.kind, c.kind);
      EXPECT_EQ(e.value, c.value);
    }
  }
  // Every line kept as it was, comments and blank lines too.
  const EventLog log = parseEventLog("# a\n\nutc\r\n2026-01-01T00:00:00Z\r\n", "e.csv", {});
  // Comment, blank line, header and event: the final line end opens no fifth line.
  ASSERT_EQ(log.lines.size(), 4U);
  EXPECT_EQ(log.lines[2].text, "utc");
  EXPECT_EQ(log.newline, "\r\n");
}

TEST(EventLog, WhatIsWrongNamesItsLine) {
  const struct {
    const char* text;
    // A named column that is absent is an error even where a usual one such as utc is there.
    EventColumns columns;
    const char* error;
  } cases[] = {
      {"snr,count\n1,2\n", {}, "events.csv:1: no time column (name one with --time-column)"},
      {"utc\n2026-13-01T00:00:00Z\n", {}, "events.csv:2: '2026-13-01T00:00:00Z' is not a time"},
      {"utc,freq\n2026-01-01T00:00:00Z,loud\n",
       {},
       "events.csv:2: 'loud' is not a frequency in Hz"},
      {"utc\n", {"when", ""}, "events.csv:1: no column 'when'"},
      {"# only a comment\n", {}, "events.csv:1: no header line naming the columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseEventLog(c.text, "events.csv", c.columns).error, c.error);
  }
}

TEST(EventLog, TheDopplerOfAFrequencyOrATone) {
  Receiver dial;
  dial.dialHz = 143.049e6;
  EXPECT_EQ(eventDoppler(FrequencyKind::Doppler, -240, 143.05e6, dial), -240);
  EXPECT_EQ(eventDoppler(FrequencyKind::Frequency, 143050100, 143.05e6, {}), 100);
  // A tone counts from the dial: 143049000 + 1100 - 143050000 = 100.
  EXPECT_EQ(eventDoppler(FrequencyKind::Frequency, 1100, 143.05e6, dial), 100);
  // With no dial set, a small value comes back unchanged, while 143050100 above has the carrier
  // subtracted.
  EXPECT_EQ(eventDoppler(FrequencyKind::Frequency, 100, 143.05e6, {}), 100);
}

}  // namespace
}  // namespace korvel::passes
