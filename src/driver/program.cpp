#include "driver/program.h"

#include <optional>

#include "driver/help_screen.h"
#include "driver/observer_dialog.h"
#include "driver/stale_elements.h"
#include "fence/end_notices.h"
#include "fence/plot.h"
#include "fence/report.h"
#include "fence/search.h"
#include "textio/devices/png_writer.h"
#include "textio/files.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/prompt.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

constexpr std::string_view REPORT_FILE = "KORVEL.OUT";
constexpr std::string_view PLOT_PICTURE = "KORVEL.PNG";

// Saves the plot as KORVEL.PNG. When it cannot be saved, one notice says so
// below the plot; after "Q", which has no notice of its own, it waits for
// Enter so that it can be read before the help screen.
void savePlotPicture(Pc& pc, SearchEnd end) {
  std::string reason;
  if (writeScreenPng(pc.screen, std::string(PLOT_PICTURE), &reason)) return;
  runNotice(pc, "Sorry, " + std::string(PLOT_PICTURE) + " could not be saved: " + reason + ".",
            end == SearchEnd::QuitKey);
}

}  // namespace

FenceSite chooseSecondarySite(Single observerLongitude) {
  // West of 98 degrees the western site, east of it the eastern one. An
  // observer on 98 itself gets the nearer one, the eastern site.
  FenceSite site;
  if (observerLongitude < 98) site = JORDAN_ALA;
  if (observerLongitude > 98) site = GILA_RIVER;
  if (observerLongitude == 98) site = JORDAN_ALA;
  return site;
}

bool outputModeOf(const std::string& answer, OutputMode& mode) {
  if (answer == "Q") return false;
  if (answer == "F")
    mode = OutputMode::File;
  else if (answer == "N")
    mode = OutputMode::Next;
  else if (answer == "P")
    mode = OutputMode::Plot;
  else
    mode = OutputMode::Screen;
  return true;
}

void runOnce(Pc& pc, Program& program, OutputMode mode) {
  SatelliteEngine& engine = program.engine;
  // KORVEL.OUT of a File run. However the run ends the file is closed with
  // every record flushed so far, and no handle outlives the run.
  std::optional<OutputFile> report;
  if (mode == OutputMode::File) report = openOutput(REPORT_FILE);

  // The set-up calls use only the operations and the names; their look
  // angles are seen from the observer.
  const ObserverSite& observer = program.observer;
  const EngineSite site{observer.latitude, observer.longitude, observer.utcOffset};
  const TextSink console = TextSink::of(pc);
  endLine(console);
  printLine(console, "Loading Satellites");
  callEngine(pc, engine, EngineOperation::Compute, 1, 0, program.objectName, site);
  callEngine(pc, engine, EngineOperation::ListSatellites, 1, 0, program.objectName, site);
  endLine(console);

  std::string selection;
  if (mode != OutputMode::Next) selection = promptLine(pc, "Select visible Satellite if not ISS");
  program.satelliteNumber = selection.empty() ? 1.0f : static_cast<Single>(parseNumber(selection));

  const EngineResult chosen = callEngine(pc, engine, EngineOperation::Compute,
                                         program.satelliteNumber, 0, program.objectName, site);
  if (chosen.slot >= 0) program.objectName = chosen.objectName;
  if (program.freshElements)
    callEngine(pc, engine, EngineOperation::ImportTwoLine, 1, 0, program.objectName, site);

  endLine(console);
  printLine(console, "Hit 'Q' at any time to STOP...");
  endLine(console);

  // Elements too old for the clock: said before the table, or on the plot.
  const std::string staleNote = staleElementsNote(
      pc, engine.table, observer.utcOffset, program.satelliteNumber, mode == OutputMode::Next);

  SearchRun run;
  run.mode = mode;
  run.secondarySite = &program.secondarySite;
  run.observer = &observer;
  run.report = report ? &*report : nullptr;
  if (mode == OutputMode::Plot) {
    drawPlotFrame(pc, observer.latitude, observer.longitude, program.objectName,
                  program.secondarySite.name);
    if (!staleNote.empty()) plotNote(pc, staleNote);
  } else {
    if (!staleNote.empty()) printLine(console, staleNote);
    writeReportHeader(pc, mode, run.report);
  }

  // The picture of the plot as the search left it, before any notice.
  if (mode == OutputMode::Plot)
    run.beforeNotice = [&pc](SearchEnd end) { savePlotPicture(pc, end); };
  searchCrossings(pc, engine, run, program.satelliteNumber, program.timeOffset, program.searchStep,
                  program.objectName);

  // End of the run.
  if (report) {
    closeOutput(*report);
    report.reset();
  }
  setColour(pc.screen, 7);
  showHelpScreen(pc);
  program.timeOffset = 0;
}

void runProgram(Pc& pc, Program& program) {
  showHelpScreen(pc);
  std::string freshAnswer;
  program.observer = askObserverSite(pc, freshAnswer);
  program.freshElements = capitalise(freshAnswer) == "Y";
  program.secondarySite = chooseSecondarySite(program.observer.longitude);

  for (;;) {
    const std::string answer =
        capitalise(promptLine(pc, "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]"));
    OutputMode mode;
    if (!outputModeOf(answer, mode)) return;
    runOnce(pc, program, mode);
  }
}

}  // namespace korvel
