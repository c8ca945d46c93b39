// The vector propagation of the lanes' record, compiled once per instruction
// set and dispatched at run time to the best one the processor supports.
#pragma once

#include "sgp4/lanes/lane_fields.h"
#include "sgp4/sgp4.h"

namespace korvel::sgp4::lanes {

// The state of every lane in use at `minutes[lane]`; idle lanes give an
// empty result.
void propagateRecord(const Record& record, const double* minutes, PropagationResult* results);

// The name of the instruction set propagateRecord runs on.
const char* chosenTarget();

}  // namespace korvel::sgp4::lanes
