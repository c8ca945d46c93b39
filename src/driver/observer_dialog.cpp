/*
 * Asks the start-up questions in a fixed order and turns the typed text into the observer's site;
 * the last answer goes back to the caller uninterpreted.
 */
#include "driver/observer_dialog.h"

#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/prompt.h"
#include "textio/string_helpers.h"

namespace korvel {

ObserverSite askObserverSite(Pc& pc, std::string& freshAnswer) {
  ObserverSite site;
  std::string a = promptLine(pc, "Enter your LATITUDE in tenths of a degree or so");
  std::string b = promptLine(pc, "Enter your Longitude in tenths of a degree or so (positive)");
  // Defaults replace empty answers only; other answers are read as numbers.
  if (a.empty()) a = "39";
  if (b.empty()) b = "76.5";
  site.latitude = static_cast<Single>(parseNumber(a));
  site.longitude = static_cast<Single>(parseNumber(b));

  // The two answer strings are reused from here on, so the position has to be converted before
  // this point.
  a = promptLine(pc, "Enter your UTC offset (Eastern time is -5)");
  b = promptLine(pc, "IF this PC is on daylight savings time, enter Y");
  if (a.empty()) a = "-5";
  // Only a lone Y, in either case, counts; with the default offset it gives -5 + 1 = -4.
  const bool daylightSaving = capitalise(b) == "Y";
  site.utcOffset = static_cast<Single>(parseNumber(a) + (daylightSaving ? 1.0 : 0.0));

  freshAnswer = promptLine(pc, "If you have loaded a FRESH NASA TLE file named VISUAL.TXT, hit Y");
  endLine(TextSink::of(pc));
  return site;
}

}  // namespace korvel
