// The plane search of one object as a walk that can be fed states from
// outside: it says the moment it needs a state at next and takes that
// state, so a driver can propagate many objects' walks together. The rare
// paths (a grazing pair, the moment the model gives up) sample through a
// function at once. Fed one state at a time from the same function it is
// the search of findPlaneCrossings.
#pragma once

#include <cstddef>
#include <optional>

#include "geo/geodesy.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/common/search_types.h"
#include "passes/search/common/sight_bound.h"
#include "passes/search/plane/plane_crossings.h"
#include "passes/search/plane/plane_step_bound.h"

namespace korvel::passes {

class PlaneWalker {
 public:
  // The search of [start, end] as findPlaneCrossings does it; `at` gives
  // the states of the rare paths. The sites, plane, cone and function must
  // outlive the walker.
  PlaneWalker(const SiteFrame& transmitter, const PlaneGeometry& plane, double start, double end,
              const SightCone* observer, const StateFunction& at);

  bool done() const { return phase_ == Phase::Done; }
  // The moment (UTC seconds) whose state the walk needs next; not done.
  double next() const { return want_; }
  // The state at `next()`.
  void take(const ObjectState& state);
  // What the walk found; complete when done.
  PlaneSearch& search() { return search_; }

  struct Sample {
    double t = 0;
    ObjectState object;
    double distance = 0;  // km from the plane, signed
    double rate = 0;      // km/s
    // The angles (radians) from the transmitter's and the observer's
    // directions, once a sight check asked for them.
    double angles[2] = {NAN, NAN};
    bool ok() const { return object.status == StateStatus::Ok; }
  };

 private:
  enum class Phase { First, Coarse, Done };

  // A crossing being refined between two samples on opposite sides.
  struct Refinement {
    Sample lo, hi;
    std::optional<Sample> previous;
    std::optional<Sample> fallback;  // set for the last sample: the one kept if it fails
    int iteration = 0;
  };

  Sample sampleOf(double t, const ObjectState& state) const;
  Sample sampleAt(double t) const { return sampleOf(t, at_(t)); }
  void record(const Sample& s);
  void advance();
  void afterStep();
  void searchStep(Sample& a, Sample& b);
  void startRefinement(const Sample& lo, const Sample& hi, double from, double to);
  void refine(const Sample& s);
  // A site's sight cone with its widest angle for the last apogee asked.
  struct Sight {
    const SightCone* cone = nullptr;
    double apogee = NAN, widest = 0;
  };
  bool mayBeSeen(std::size_t which, Sample& a, Sample& b, double from, double to);
  void refineNow(const Sample& lo, const Sample& hi, double from, double to);

  const SiteFrame& site_;
  const PlaneGeometry& plane_;
  const SightCone* observerSight_;
  const StateFunction& at_;
  Vector3 normal_{};
  Vector3 beamAxis_{};
  PlaneStepBound bound_;
  SightCone transmitterSight_;
  Sight sights_[2];  // the transmitter's, then the observer's if one is given
  double start_ = 0, end_ = 0;

  PlaneSearch search_;
  Phase phase_ = Phase::First;
  bool refining_ = false;
  bool finishing_ = false;  // the model gave up: the walk ends after this step
  double want_ = 0;
  Sample a_;  // the last coarse sample
  PlaneStep step_;
  Refinement refinement_;
};

}  // namespace korvel::passes
