/*
 * Bounds an object's distance and speed from a single state, by way of the orbit that state
 * implies.
 */
#include "passes/search/common/margined_orbit.h"

#include <algorithm>
#include <cmath>

#include "passes/search/common/motion_margins.h"

namespace korvel::passes {

using namespace margins;

bool marginedOrbit(const EarthFixedState& s, MarginedOrbit& o) {
  const Vector3& p = s.position;
  // Adds the Earth's rotation, as the orbit formulas need inertial velocity.
  const Vector3 v = {s.velocity[0] - OMEGA * p[1], s.velocity[1] + OMEGA * p[0], s.velocity[2]};
  const double r = norm(p);
  const double inverseAxis = 2 / r - dot(v, v) / MU;
  // The negated tests also refuse NaN.
  if (!(inverseAxis > 0) || !(r > 0)) return false;
  const double axis = 1 / inverseAxis;
  o.momentum = cross(p, v);
  // Rounding can take a circular orbit slightly below zero.
  const double e = std::sqrt(std::max(0.0, 1 - dot(o.momentum, o.momentum) / (MU * axis)));
  o.rateSlack = axis > DEEP_AXIS ? DEEP_RATE_SLACK : 0;
  const double margin = RADIUS_MARGIN + 4 * o.rateSlack / norm(v);
  // The present radius always stays within the bounds.
  o.perigee = std::min(r, axis * (1 - e) * (1 - margin) - RADIUS_SLACK);
  o.apogee = std::max(r, axis * (1 + e) * (1 + margin) + RADIUS_SLACK);
  // Some fields are already set here, so use `o` only on true.
  if (!(o.perigee > 0)) return false;
  const double axisHigh = axis * (1 + margin) + RADIUS_SLACK;
  // Speed is greatest at the lowest radius and largest axis.
  o.fastest = std::sqrt(MU * (2 / o.perigee - 1 / axisHigh)) * (1 + RATE_MARGIN) + o.rateSlack;
  return true;
}

}  // namespace korvel::passes
