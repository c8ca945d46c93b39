// The program driver: start-up, the output menu and the sequence of a run.
#pragma once

#include <string>

#include "elements/engine.h"
#include "fence/output_mode.h"
#include "fence/sites.h"
#include "fence/step_rule.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

struct Program {
  ObserverSite observer;
  bool freshElements = false;
  FenceSite secondarySite;  // empty name and zeros until chosen
  Single satelliteNumber = 1;
  Single timeOffset = 0;
  Single searchStep = ONE_MINUTE;
  std::string objectName;
  SatelliteEngine engine;
};

// Start-up then the menu loop, until "Q". Run-time errors and the end of
// input leave by exception.
void runProgram(Pc& pc, Program& program);

// The pieces, for tests.
// The secondary transmitter for an observer longitude (degrees west).
FenceSite chooseSecondarySite(Single observerLongitude);
// The mode of a menu answer; false when the answer quits.
bool outputModeOf(const std::string& answer, OutputMode& mode);
// One run, from "Loading Satellites" to the end of the run.
void runOnce(Pc& pc, Program& program, OutputMode mode);

}  // namespace korvel
