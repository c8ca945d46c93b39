// The crossing search: steps time forward and finds the beam crossings of
// the fence that the observer can see.
#pragma once

#include <string>

#include "elements/engine.h"
#include "fence/sites.h"
#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

inline constexpr int STEP_LIMIT = 5000;
inline constexpr int END_OF_LIST = 9000;
inline constexpr Single NEAR_STEP = 2e-5f;
inline constexpr Single FINE_STEP = 5e-6f;

struct Crossing {
  std::string objectName;
  Single timeOffset = 0;
  LookAngles fence{0, 0, 0};
  LookAngles observer{0, 0, 0};
  LookAngles secondary{0, 0, 0};
  Single signalFence = 0;      // dB, via the fence transmitter
  Single signalSecondary = 0;  // dB, via the secondary transmitter
};

// Everything one run of the search works with.
struct SearchRun {
  OutputMode mode = OutputMode::Screen;
  const FenceSite* fenceTransmitter = &FENCE_TRANSMITTER;
  const FenceSite* secondarySite = nullptr;
  const ObserverSite* observer = nullptr;
  OutputFile* report = nullptr;  // KORVEL.OUT in File mode
  Single elevationScale = 1.6f;  // from the plot frame
};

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

// Runs until "Q", the step limit, the end of the list (Next mode), or until
// the search can go no further: a step that no longer changes timeOffset, an
// orbit that has reached the Earth or can no longer be computed. In Next mode
// the last two end only that satellite's search, with one line, and the run
// goes on with the next. No closing notice. Changes timeOffset, searchStep
// and (Next mode) satelliteNumber.
SearchEnd runSearch(Pc& pc, SatelliteEngine& engine, const SearchRun& run, Single& satelliteNumber,
                    Single& timeOffset, Single& searchStep, std::string& objectName);
// runSearch, then the closing notice of its end.
SearchEnd searchCrossings(Pc& pc, SatelliteEngine& engine, const SearchRun& run,
                          Single& satelliteNumber, Single& timeOffset, Single& searchStep,
                          std::string& objectName);

// Signal estimate in dB of the two ranges (km).
Single signalDb(Single rangeA, Single rangeB);

// A notice from row 24, below whatever the run showed: an empty line, the
// text (when there is one), then, with `prompt`, "Hit ENTER to continue" and
// its answer, which is dropped.
void runNotice(Pc& pc, const std::string& text, bool prompt = true);
// The closing notice of an end, with "Hit ENTER to continue" (nothing after
// the "Q" key).
void endOfSearchNotice(Pc& pc, SearchEnd end, Single satelliteNumber,
                       const std::string& objectName);
// The closing notice of a run without (further) visible crossings.
void noVisibilityNotice(Pc& pc, int count, const std::string& objectName);
// The notice for a satellite the engine cannot compute.
void notComputableNotice(Pc& pc, Single satelliteNumber);
// The line that tells why an object's search ended early (Stalled, Decayed
// or NoLongerComputable).
std::string searchStopText(SearchEnd end, const std::string& objectName);

}  // namespace korvel
