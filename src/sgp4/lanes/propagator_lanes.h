// Near-earth SGP4 models held lane by lane and propagated together, each
// lane to its own time: the catalogue search advances many objects per
// call instead of one. The lanes run in SIMD vectors of the widest
// instruction set the processor has (chosen at run time); the states agree
// with `propagate` of sgp4.h to 1e-12 relative and the statuses exactly.
// Deep-space models are not taken (they stay scalar).
//
// Any number of lanes; from 8 on (a whole AVX-512 vector) a call costs
// about the same per lane.
// `propagate` changes nothing: one propagator may serve several threads.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "sgp4/sgp4.h"

namespace korvel::sgp4 {

class PropagatorLanes {
 public:
  explicit PropagatorLanes(std::size_t lanes);

  // True for the models the lanes take: near-earth ones.
  static bool accepts(const Model& model);
  // The instruction set the lanes run on, e.g. "AVX3" (AVX-512), "AVX2",
  // "SSE4", "NEON", "EMU128" (no SIMD).
  static const char* target();

  std::size_t size() const { return lanes_; }
  // Puts a model into a lane; `accepts(model)` must hold.
  void load(std::size_t lane, const Model& model);
  // Leaves a lane idle: its result is not meaningful.
  void unload(std::size_t lane);
  // The state of every lane's model at `minutes[lane]` after its epoch.
  void propagate(const double* minutes, PropagationResult* results) const;

 private:
  // Storage aligned to the widest vector (64 bytes).
  template <class T>
  struct Aligned {
    using value_type = T;
    Aligned() = default;
    template <class U>
    Aligned(const Aligned<U>&) {}
    T* allocate(std::size_t n) {
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(64)));
    }
    void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(64)); }
    bool operator==(const Aligned&) const { return true; }
  };
  void write(std::size_t lane, const Model& model, bool loaded);

  std::size_t lanes_;
  std::size_t stride_;  // the lanes padded to whole vectors of the widest instruction set
  std::vector<double, Aligned<double>> fields_;  // field after field, see lane_fields.h
};

}  // namespace korvel::sgp4
