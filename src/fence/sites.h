// Sites: the fence transmitters and the observer.
#pragma once

#include <string>

#include "textio/numbers.h"

namespace korvel {

struct FenceSite {
  std::string name;
  Single latitude = 0;   // degrees north
  Single longitude = 0;  // degrees west (positive west)
};

struct ObserverSite {
  Single latitude = 0;   // degrees north
  Single longitude = 0;  // degrees west
  Single utcOffset = 0;  // hours, daylight-saving hour included
};

inline const FenceSite FENCE_TRANSMITTER{"", 33.54f, 98.76f};
inline const FenceSite JORDAN_ALA{"Jordan Ala", 32.65f, 86.25f};
inline const FenceSite GILA_RIVER{"Gila River AZ", 33.1f, 112.0f};

}  // namespace korvel
