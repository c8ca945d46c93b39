// Where a model stops giving states within a search step.
#pragma once

#include "passes/objects/tracked_object.h"
#include "passes/search/common/search_types.h"

namespace korvel::passes {

template <class Sample>
struct ModelEnd {
  Sample good;     // the last sample with a state
  double bad = 0;  // the first moment known without one
  StateStatus why = StateStatus::Failed;
};

// Between a sample with a state and a later one without: the two halved
// down to `tolerance` seconds apart. `sampleAt(t)` gives a sample with
// `t`, `object.status` and `ok()`.
template <class Sample, class SampleAt>
ModelEnd<Sample> modelEndBetween(const Sample& good, const Sample& bad, const SampleAt& sampleAt,
                                 double tolerance) {
  ModelEnd<Sample> end{good, bad.t, bad.object.status};
  while (end.bad - end.good.t > tolerance) {
    const Sample m = sampleAt(0.5 * (end.good.t + end.bad));
    if (m.ok()) {
      end.good = m;
    } else {
      end.bad = m.t;
      end.why = m.object.status;
    }
  }
  return end;
}

inline ObjectSearchEnd searchEndOf(StateStatus status) {
  return status == StateStatus::Decayed ? ObjectSearchEnd::Decayed : ObjectSearchEnd::Failed;
}

}  // namespace korvel::passes
