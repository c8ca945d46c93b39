// Secular two-body propagation of an element set with first-order
// oblateness and a linearly changing mean motion.
#pragma once

#include <optional>

#include "elements/element_set.h"
#include "textio/numbers.h"

namespace korvel {

struct InertialPosition {
  Single x, y, z;  // km, geocentric equatorial, x toward the equinox
};

// Position at time t (epoch-year day scale); empty when the set cannot be
// propagated (eccentricity 1 or more, current mean motion not positive).
std::optional<InertialPosition> propagateSatellite(const ElementSet& set, Double t);

}  // namespace korvel
