/*
 * Checks how a run-time error is raised, worded and shown to the user. The screen report uses the
 * error's text and code location, while the summary for standard error leaves the location out and
 * adds the file and detail where there are any. The report tests run on a scripted device, so the
 * wait for a key can be counted or made to fail.
 */
#include <gtest/gtest.h>

#include "support/scripted_device.h"
#include "support/text_shape.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

TEST(RunTimeError, ReportLine) {
  EXPECT_EQ(runTimeErrorLine({"File not found", "1A2B:0042"}),
            "File not found in module KORVEL   at address 1A2B:0042");
}

// Control characters in a file name become "?", here an escape and a carriage return, so the name
// can't drive the terminal.
TEST(RunTimeError, SummaryForStandardError) {
  struct Case {
    RunTimeError error;
    const char* line;
  };
  const Case cases[] = {
      {{"File not found", "1A2B:0042", "AMATEUR.TXT"}, "korvel: File not found: AMATEUR.TXT"},
      {{"Overflow", "1A2B:0042"}, "korvel: Overflow"},
      {{"*Break*", "1A2B:0042"}, "korvel: *Break*"},
      {{"Path/File access error", "1A2B:0042", "KORVEL.ORB", "not a regular file"},
       "korvel: Path/File access error: KORVEL.ORB (not a regular file)"},
      {{"File not found", "1A2B:0042", "A\x1b[2JB\r.TXT"}, "korvel: File not found: A?[2JB?.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(runTimeErrorSummary(c.error), c.line);
}

// The location's digits are not fixed, so just their shape is compared.
TEST(RunTimeError, RaisedWithACodeLocation) {
  try {
    raiseError(errors::OVERFLOW);
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.text, "Overflow");
    EXPECT_TRUE(testing::hasShape(e.location, "FFFF:FFFF")) << e.location;
  }
}

// Had the typed-ahead keys been kept, they would have answered the wait and left both script
// entries. One entry left means a fresh key was awaited. The report also starts on a new row,
// since "Loading" leaves the cursor in mid-row.
TEST(RunTimeError, ReportDropsTypedKeysAndAwaitsOne) {
  ScriptedDevice device;
  device.answers = {"x", "never read"};
  Pc pc;
  pc.device = &device;
  typeText(pc.keys, "typed ahead");
  writeText(pc.screen, "Loading");
  reportRunTimeError(pc, {"Input past end of file", "0001:0002"});
  EXPECT_EQ(rowText(pc.screen, 1), "Loading");
  EXPECT_EQ(rowText(pc.screen, 2),
            "Input past end of file in module KORVEL   at address 0001:0002");
  EXPECT_EQ(rowText(pc.screen, 3), "Hit any key to return to system");
  EXPECT_EQ(device.answers.size(), 1u);  // one key awaited
}

// With an empty script the wait for a key can't be met; the report must still return and not let
// EndOfInput out.
TEST(RunTimeError, ReportReturnsWhenInputEnds) {
  ScriptedDevice device;
  Pc pc;
  pc.device = &device;
  reportRunTimeError(pc, {"Overflow", "0001:0002"});
  EXPECT_EQ(rowText(pc.screen, 1), "Overflow in module KORVEL   at address 0001:0002");
}

}  // namespace
}  // namespace korvel
