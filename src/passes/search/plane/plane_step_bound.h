// How far the plane search may step from a sample: a bound on how fast the
// signed distance to the plane can turn, from the osculating orbit of the
// sample and the Earth's rotation, gives a step in which the distance either
// cannot reach zero or cannot turn back, so no two crossings share a step.
#pragma once

#include <cmath>

#include "geo/geodesy.h"

namespace korvel::passes {

struct PlaneStep {
  double seconds = 0;
  bool proven = false;  // false: the bound asked for less than the shortest step
  // A crossing in the step lies this many seconds after its start.
  double rootFrom = 0, rootTo = INFINITY;
  // Over the step: how fast the object's direction from the Earth's centre
  // can turn (rad/s, Earth-fixed) and how far from the centre it can be.
  double turnRate = INFINITY;
  double apogee = INFINITY;
};

// Over the next few hours from an Earth-fixed state: how fast the object's
// direction from the Earth's centre can turn (rad/s) and how far from the
// centre it can be (km), from its osculating orbit with the margins of the
// step bound; false when the state has no closed orbit.
struct DirectionReach {
  double turnRate = INFINITY;
  double apogee = INFINITY;
};
bool directionReach(const EarthFixedState& state, DirectionReach& reach);

class PlaneStepBound {
 public:
  // The plane through `site` with unit normal `normal`, Earth-fixed.
  PlaneStepBound(const Vector3& site, const Vector3& normal);

  // The step after the object's Earth-fixed `state`, `distance` (km) from
  // the plane and moving at `rate` (km/s) across it.
  PlaneStep after(const EarthFixedState& state, double distance, double rate) const;

 private:
  double offset_ = 0;      // the Earth's centre's distance from the plane, km
  double axial_ = 0;       // the normal's component along the Earth's axis
  double equatorial_ = 0;  // and across it
};

}  // namespace korvel::passes
