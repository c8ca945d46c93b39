// Near-earth SGP4 models held lane by lane and propagated together, each
// lane to its own time: the catalogue search advances many objects per
// call instead of one. The states agree with `propagate` of sgp4.h to
// 1e-12 relative; deep-space models are not taken (they stay scalar).
#pragma once

#include <cstddef>
#include <vector>

#include "sgp4/sgp4.h"

namespace korvel::sgp4 {

class PropagatorLanes {
 public:
  explicit PropagatorLanes(std::size_t lanes);

  // True for the models the lanes take: near-earth ones.
  static bool accepts(const Model& model);

  std::size_t size() const { return lanes_; }
  // Puts a model into a lane; `accepts(model)` must hold.
  void load(std::size_t lane, const Model& model);
  // Leaves a lane idle: its result is not meaningful.
  void unload(std::size_t lane);
  // The state of every lane's model at `minutes[lane]` after its epoch.
  void propagate(const double* minutes, PropagationResult* results) const;

 private:
  std::size_t lanes_;
  std::vector<Model> models_;
  std::vector<bool> loaded_;
};

}  // namespace korvel::sgp4
