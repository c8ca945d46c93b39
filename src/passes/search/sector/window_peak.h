// The peak of an illumination window: the moment of the strongest signal
// estimate, where the product of the object's ranges from the transmitter
// and from the observer is least.
#pragma once

#include <optional>

#include "geo/geodesy.h"
#include "passes/search/common/search_types.h"

namespace korvel::passes {

// A moment with the object's state there (the model's own velocity).
struct StateAt {
  double t = 0;  // UTC seconds
  EarthFixedState state{};
};

// The moment in [start.t, end.t] at which the product of the two ranges is
// least, to a tenth of a second, with the state there; empty when the model
// gives no state there. The states at both ends are the window's own.
std::optional<StateAt> windowPeak(const StateFunction& stateAt, const SiteFrame& transmitter,
                                  const SiteFrame& observer, const StateAt& start,
                                  const StateAt& end);

}  // namespace korvel::passes
