#include "sgp4/lanes/propagator_lanes.h"

#include <cassert>
#include <cmath>

#include "sgp4/lanes/lane_fields.h"
#include "sgp4/lanes/lanes_kernel.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {
namespace {

using lanes::Field;

constexpr std::size_t BLOCK_LANES = 8;

// What an idle lane holds: a near-circular orbit 700 km up, propagated to
// its epoch, so that nothing it computes can slow or disturb the lanes
// beside it.
Model idleModel() {
  Model m;
  m.semiMajorAxis = 1.0 + 700.0 / EARTH_RADIUS_KM;
  m.meanMotion = KE / (m.semiMajorAxis * std::sqrt(m.semiMajorAxis));
  m.eccentricity = 1.0e-3;
  m.cosInclination = 1.0;
  m.threeCosSquaredMinusOne = 2.0;
  m.sevenCosSquaredMinusOne = 6.0;
  m.drag.simplified = true;
  return m;
}

const Model& idle() {
  static const Model model = idleModel();
  return model;
}

}  // namespace

PropagatorLanes::PropagatorLanes(std::size_t lanes)
    : lanes_(lanes),
      stride_((lanes + BLOCK_LANES - 1) / BLOCK_LANES * BLOCK_LANES),
      fields_(stride_ * std::size_t(Field::Count)) {
  for (std::size_t lane = 0; lane < stride_; ++lane) write(lane, idle(), false);
}

bool PropagatorLanes::accepts(const Model& model) { return !model.deepSpace; }

const char* PropagatorLanes::target() { return lanes::chosenTarget(); }

void PropagatorLanes::load(std::size_t lane, const Model& model) {
  assert(lane < lanes_ && accepts(model));
  write(lane, model, true);
}

// An idle lane holds the idle model, at its epoch.
void PropagatorLanes::unload(std::size_t lane) {
  assert(lane < lanes_);
  write(lane, idle(), false);
}

void PropagatorLanes::write(std::size_t lane, const Model& model, bool loaded) {
  const auto set = [&](Field f, double value) { fields_[std::size_t(f) * stride_ + lane] = value; };
  set(Field::Loaded, loaded ? 1.0 : 0.0);
  set(Field::Simplified, model.drag.simplified ? 1.0 : 0.0);
  lanes::forEachValue(model, set);
}

void PropagatorLanes::propagate(const double* minutes, PropagationResult* results) const {
  if (lanes_ == 0) return;
  const lanes::Record record{fields_.data(), stride_, lanes_};
  lanes::propagateRecord(record, minutes, results);
}

}  // namespace korvel::sgp4
