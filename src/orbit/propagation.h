// Secular two-body propagation of an element set with first-order
// oblateness and a linearly changing mean motion.
#pragma once

#include <optional>

#include "orbit/element_set.h"
#include "textio/numbers.h"

namespace korvel {

struct InertialPosition {
  Single x, y, z;  // km, geocentric equatorial, x toward the equinox
};

// Position at time t (epoch-year day scale); empty when the set cannot be
// propagated (eccentricity 1 or more, current mean motion not positive).
std::optional<InertialPosition> propagateSatellite(const ElementSet& set, Double t);

// The Earth's radius of the model, km.
inline constexpr Double EARTH_RADIUS = 6378.16;

// Distance from the Earth's centre of the orbit's perigee at time t, km, from
// the semi-major axis of the current mean motion as the propagation has it;
// empty when the set cannot be propagated at t.
std::optional<Single> perigeeDistance(const ElementSet& set, Double t);
// True when the modelled orbit has reached the Earth at time t: its perigee
// lies below the Earth's radius (to within the rounding of perigeeDistance).
bool orbitHasReachedEarth(const ElementSet& set, Double t);

}  // namespace korvel
