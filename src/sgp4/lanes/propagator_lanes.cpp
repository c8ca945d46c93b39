#include "sgp4/lanes/propagator_lanes.h"

namespace korvel::sgp4 {

PropagatorLanes::PropagatorLanes(std::size_t lanes)
    : lanes_(lanes), models_(lanes), loaded_(lanes, false) {}

bool PropagatorLanes::accepts(const Model& model) { return !model.deepSpace; }

void PropagatorLanes::load(std::size_t lane, const Model& model) {
  models_[lane] = model;
  loaded_[lane] = true;
}

void PropagatorLanes::unload(std::size_t lane) { loaded_[lane] = false; }

void PropagatorLanes::propagate(const double* minutes, PropagationResult* results) const {
  for (std::size_t i = 0; i < lanes_; ++i)
    results[i] = loaded_[i] ? sgp4::propagate(models_[i], minutes[i]) : PropagationResult{};
}

}  // namespace korvel::sgp4
