// The observer dialog: where the listener is, the clock's UTC offset, and
// whether a fresh two-line element file is to be imported.
#pragma once

#include <string>

#include "fence/sites.h"

namespace korvel {

struct Pc;

// The observer dialog; `freshAnswer` gets the last answer unchanged.
ObserverSite askObserverSite(Pc& pc, std::string& freshAnswer);

}  // namespace korvel
