// The peak of an illumination window: the moment of the strongest signal
// estimate, where the product of the object's ranges from the transmitter
// and from the observer is least.
#pragma once

#include <optional>

#include "geo/geodesy.h"
#include "passes/search/search_types.h"

namespace korvel::passes {

// The moment in [start, end] (UTC seconds) at which the product of the two
// ranges is least, to a tenth of a second; empty when the model gives no
// state there.
std::optional<double> windowPeak(const StateFunction& stateAt, const SiteFrame& transmitter,
                                 const SiteFrame& observer, double start, double end);

}  // namespace korvel::passes
