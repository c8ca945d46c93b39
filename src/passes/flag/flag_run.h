// `korvel flag`: a meteor detector's event log written back with the
// satellite or Moon echo each event may be: korvel_source (the catalogue
// number, or MOON; empty when nothing was lit), korvel_name and
// korvel_doppler_hz, for events within the tolerances of a predicted echo.
#pragma once

#include <cstdio>
#include <string>

#include "passes/flag/event_log.h"
#include "passes/passes_run.h"

namespace korvel::passes {

struct FlagRequest {
  PassesRequest passes;  // the site, transmitter, element sets, receiver, --moon
  std::string eventsFile;
  EventColumns columns;
  double timeTolerance = 1;       // seconds either side of an echo
  double dopplerTolerance = 100;  // Hz, when the log gives a frequency
};

// Done when the log was written back; the failure when a file could not be
// read or the output could not be written. Warnings go to `note`.
Status runFlag(const FlagRequest& request, std::FILE* out, const NoteSink& note);

}  // namespace korvel::passes
