// The orbit an object follows over a step, as both step bounds take it:
// its osculating orbit in the inertial frame, widened by the margins.
#pragma once

#include "geo/geodesy.h"

namespace korvel::passes {

struct MarginedOrbit {
  Vector3 momentum{};              // km^2/s, the angular momentum per unit mass
  double perigee = 0, apogee = 0;  // km from the centre, with margins
  double fastest = 0;              // km/s, inertial, with margin
  double rateSlack = 0;            // km/s, off the model's rates
};

// False for a state without a closed orbit above the centre.
bool marginedOrbit(const EarthFixedState& s, MarginedOrbit& o);

}  // namespace korvel::passes
