// The notices that close a run of the search, and the lines that say why an
// object's search ended before its time.
#include "fence/end_notices.h"

#include <string>

#include "textio/number_text.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/prompt.h"
#include "textio/screen.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

constexpr std::string_view CONTINUE_PROMPT = "Hit ENTER to continue";

}  // namespace

// The cursor goes to row 24 first, so the notice lands in the same place however far the run had
// printed. An empty text leaves just the blank line and the prompt.
void runNotice(Pc& pc, const std::string& text, bool prompt) {
  const TextSink console = TextSink::of(pc);
  locate(pc.screen, 24, 1);
  endLine(console);
  if (!text.empty()) printLine(console, text);
  if (prompt) promptLine(pc, CONTINUE_PROMPT);
}

// Shared by the closing notice and, in Next mode, by the search itself, which prints the line in
// the table and goes on.
std::string searchStopText(SearchEnd end, const std::string& objectName) {
  switch (end) {
    case SearchEnd::Stalled:
      return "Sorry, " + objectName + " elements are too old to go on: load a FRESH NASA TLE file.";
    case SearchEnd::Decayed:
      return "Sorry, " + objectName + " has decayed: its orbit has reached the Earth.";
    case SearchEnd::NoLongerComputable:
      return "Sorry, " + objectName +
             " elements can no longer be computed: load a FRESH NASA TLE file.";
    // The other ends have no such line; runNotice leaves out an empty text.
    default:
      return "";
  }
}

void noVisibilityNotice(Pc& pc, int count, const std::string& objectName) {
  runNotice(pc, count == END_OF_LIST ? std::string()
                                     : "Sorry, Your location and " + objectName +
                                           " have no mutual visibility to the fan beam.");
}

// Names the object by its number, since the search takes a name only after a first successful
// computation. Printed at the cursor, not from row 24.
void notComputableNotice(Pc& pc, Single satelliteNumber) {
  const TextSink console = TextSink::of(pc);
  // An unfinished line is closed first, so that the notice starts at column 1.
  if (sinkColumn(console) != 1) endLine(console);
  printLine(console, "Satellite " + trimLeft(numberText(satelliteNumber)) +
                         " cannot be computed: no valid element set.");
  promptLine(pc, CONTINUE_PROMPT);
}

void endOfSearchNotice(Pc& pc, SearchEnd end, Single satelliteNumber,
                       const std::string& objectName) {
  switch (end) {
    case SearchEnd::QuitKey:
      return;
    case SearchEnd::StepLimit:
      // Passes 5001, the count at which the search stops; any value but END_OF_LIST selects the
      // text.
      noVisibilityNotice(pc, STEP_LIMIT + 1, objectName);
      return;
    case SearchEnd::EndOfList:
      noVisibilityNotice(pc, END_OF_LIST, objectName);
      return;
    case SearchEnd::NotComputable:
      notComputableNotice(pc, satelliteNumber);
      return;
    case SearchEnd::Stalled:
    case SearchEnd::Decayed:
    case SearchEnd::NoLongerComputable:
      runNotice(pc, searchStopText(end, objectName));
      return;
  }
}

}  // namespace korvel
