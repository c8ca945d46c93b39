// What every event search of one object shares: the state it samples and
// how it ended.
#pragma once

#include <functional>

#include "passes/objects/tracked_object.h"

namespace korvel::passes {

// How the search of one object ended.
enum class ObjectSearchEnd {
  WindowEnd,  // the whole window was searched
  Decayed,    // the model reports the orbit reaching the Earth
  Failed,     // the model can give no state
};

// How the catalogue search propagates: near-earth SGP4 objects many per
// call in lanes, or every object alone.
enum class PropagatorPath { Batch, Scalar };

using StateFunction = std::function<ObjectState(double unixSeconds)>;

}  // namespace korvel::passes
