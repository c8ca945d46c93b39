// The crossing search: steps time forward and finds the beam crossings of
// the fence that the observer can see.
#pragma once

#include <functional>
#include <string>

#include "elements/engine.h"
#include "fence/crossing.h"
#include "fence/output_mode.h"
#include "fence/sites.h"
#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// Counted steps without a visible crossing that end a search, and the count
// that marks the end of the list in Next mode.
inline constexpr int STEP_LIMIT = 5000;
inline constexpr int END_OF_LIST = 9000;

// How the search ended.
enum class SearchEnd {
  QuitKey,
  StepLimit,
  EndOfList,
  NotComputable,       // the satellite could not be computed from the start
  Stalled,             // a step no longer changed the time offset
  Decayed,             // the modelled orbit reached the Earth
  NoLongerComputable,  // the propagation failed after it had worked
};

// Everything one run of the search works with.
struct SearchRun {
  OutputMode mode = OutputMode::Screen;
  const FenceSite* fenceTransmitter = &FENCE_TRANSMITTER;
  const FenceSite* secondarySite = nullptr;
  const ObserverSite* observer = nullptr;
  OutputFile* report = nullptr;  // KORVEL.OUT in File mode
  // Called with the end before its closing notice (the plot saves its
  // picture as the search left it); may be empty.
  std::function<void(SearchEnd)> beforeNotice;
};

// Runs until "Q", the step limit, the end of the list (Next mode), or until
// the search can go no further: a step that no longer changes timeOffset, an
// orbit that has reached the Earth or can no longer be computed. In Next mode
// the last two end only that satellite's search, with one line, and the run
// goes on with the next. No closing notice. Changes timeOffset, searchStep
// and (Next mode) satelliteNumber.
SearchEnd runSearch(Pc& pc, SatelliteEngine& engine, const SearchRun& run, Single& satelliteNumber,
                    Single& timeOffset, Single& searchStep, std::string& objectName);
// One search as the program runs it: runSearch, the run's beforeNotice,
// then the closing notice of its end.
SearchEnd searchCrossings(Pc& pc, SatelliteEngine& engine, const SearchRun& run,
                          Single& satelliteNumber, Single& timeOffset, Single& searchStep,
                          std::string& objectName);

}  // namespace korvel
