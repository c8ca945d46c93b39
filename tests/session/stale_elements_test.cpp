// The note on element sets too old for the clock (or dated ahead of it):
// one line before the report header, on the plot's free row in a Plot run,
// nothing for a set within the limits.
#include "driver/stale_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

const char* const STOP_HINT = "Hit 'Q' at any time to STOP...";
const char* const HEADER = "KORVEL.EXE by Tev Strimbek, QZ0VLT";

// The ISS epoch, 2008 day 264.51782528, is 12:25:41 UT on 20 September; the
// default observer's clock reads UT - 5 hours.
LocalTime localTime(int month, int day, int hour, int minute) {
  return LocalTime{2008, month, day, hour, minute, 0, 0};
}

TEST(StaleElements, LimitsAndTexts) {
  struct Case {
    Double age;
    const char* note;
  } const cases[] = {
      {0, ""},
      {14, ""},
      {14.0001, "Warning, ISS   elements are 14 days old: load a FRESH NASA TLE file."},
      {6210.7, "Warning, ISS   elements are 6210 days old: load a FRESH NASA TLE file."},
      {-1, ""},
      {-1.0001, "Warning, ISS   elements are 1 day ahead of the PC's clock: check the clock."},
      {-3.5, "Warning, ISS   elements are 3 days ahead of the PC's clock: check the clock."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(staleSetNote("ISS  ", c.age), c.note) << c.age;
    EXPECT_EQ(isStale(c.age), *c.note != '\0') << c.age;
    EXPECT_LE(std::string(c.note).size(), 80u);
  }
  EXPECT_EQ(staleListNote(0, 24), "");
  EXPECT_EQ(staleListNote(1, 3),
            "Warning, 1 of 3 element set is out of date: load a FRESH NASA TLE file.");
  EXPECT_EQ(staleListNote(23, 24),
            "Warning, 23 of 24 element sets are out of date: load a FRESH NASA TLE file.");
}

TEST(StaleElements, OneLineBeforeTheReportHeader) {
  // The ISS and a second set of the given epoch.
  const auto withOther = [](const char* epoch) {
    std::string r = ISS_RECORD;
    r.replace(r.find("ISS  "), 5, "OTHER");
    r.replace(r.find("08264.51782528"), 14, epoch);
    return ISS_RECORD + r;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* mode;
    LocalTime clock;
    const char* note;  // empty: no line at all
  } const cases[] = {
      {"at the epoch", ISS_RECORD, "s", localTime(9, 20, 12, 0), ""},
      {"14 days on, less a minute", ISS_RECORD, "s", localTime(10, 4, 7, 25), ""},
      {"14 days on, and a minute", ISS_RECORD, "f", localTime(10, 4, 7, 27),
       "Warning, ISS   elements are 14 days old: load a FRESH NASA TLE file."},
      {"a month on", ISS_RECORD, "s", localTime(10, 20, 12, 0),
       "Warning, ISS   elements are 30 days old: load a FRESH NASA TLE file."},
      {"a day before the epoch", ISS_RECORD, "s", localTime(9, 19, 12, 0), ""},
      {"two days before the epoch", ISS_RECORD, "s", localTime(9, 18, 7, 0),
       "Warning, ISS   elements are 2 days ahead of the PC's clock: check the clock."},
      {"Next mode, one of two sets old", withOther("08200.5"), "n", localTime(9, 20, 12, 0),
       "Warning, 1 of 2 element set is out of date: load a FRESH NASA TLE file."},
      {"Next mode, both fresh", withOther("08260.5"), "n", localTime(9, 20, 12, 0), ""},
      {"the sample file today", Session::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB"), "n",
       localTime(9, 20, 12, 0),
       "Warning, 23 of 24 element sets are out of date: load a FRESH NASA TLE file."},
  };
  for (const Case& c : cases) {
    Session s;
    s.pc.clock.fixed = c.clock;
    s.writeFile("KORVEL.ORB", c.file);
    s.answer("", "", "", "", "", c.mode);
    if (std::string(c.mode) != "n") s.answer("");
    s.device.polledKeys = {"q"};
    EXPECT_EQ(s.run(), "end of input") << c.what;
    const std::string t = s.transcript();
    const std::string note = *c.note ? std::string(c.note) + "\n" : "";
    EXPECT_NE(t.find(std::string(STOP_HINT) + "\n\n" + note + HEADER + "\n"), std::string::npos)
        << c.what << "\n"
        << t;
    EXPECT_EQ(t.find("Warning"), *c.note ? t.find(c.note) : std::string::npos) << c.what;
    // The report file holds its header record only, no note.
    if (std::string(c.mode) == "f") {
      EXPECT_EQ(s.readFile("KORVEL.OUT").find("Warning"), std::string::npos);
    }
  }
}

TEST(StaleElements, PlotShowsTheNoteOnItsFreeRow) {
  for (const bool stale : {false, true}) {
    Session s;
    s.pc.clock.fixed = stale ? localTime(10, 20, 12, 0) : localTime(9, 20, 12, 0);
    s.writeFile("KORVEL.ORB", ISS_RECORD);
    s.answer("", "", "", "", "", "p", "");
    s.device.polledKeys = {"q"};
    EXPECT_EQ(s.run(), "end of input");
    // The plot's 25 rows went to the history when the help screen cleared it.
    const std::vector<std::string> rows = s.rows();
    std::size_t title = 0;
    while (title < rows.size() &&
           rows[title].find("NAVKORVEL ISS   INTERCEPTS") == std::string::npos)
      ++title;
    ASSERT_LT(title + 24, rows.size());
    EXPECT_EQ(rows[title + 23],
              stale ? "Warning, ISS   elements are 30 days old: load a FRESH NASA TLE file." : "");
    EXPECT_EQ(rows[title + 24], STOP_HINT);
    EXPECT_EQ(rows[title + 21].substr(0, 19), "        KORVEL   EL");
  }
}

}  // namespace
}  // namespace korvel
