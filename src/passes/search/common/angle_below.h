// Lower bounds on angles for the search's proofs, cheaper than the
// library's inverse functions: a bound may be a little low, never high.
#pragma once

#include <cmath>
#include <numbers>

#include "geo/vector3.h"

namespace korvel::passes {

// How far below the true angle the bounds may be, radians: the series'
// remainder (under 4.4e-10) and rounding.
constexpr double ANGLE_BELOW_SLACK = 1e-9;

// A lower bound on atan2(y, x), at most 2 ANGLE_BELOW_SLACK below it. The
// ratio of the smaller part to the larger is brought within tan(pi / 8)
// by the turn of pi / 4, where the arctangent's series falls fast enough
// that ten terms leave under 4.4e-10.
inline double atan2Below(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 0 || ay > 0) || !std::isfinite(ax) || !std::isfinite(ay))
    return std::atan2(y, x) - ANGLE_BELOW_SLACK;
  const bool steep = ay > ax;
  double z = steep ? ax / ay : ay / ax;
  double angle = 0;
  if (z > 0.41421356237309503) {
    z = (z - 1) / (z + 1);
    angle = std::numbers::pi / 4;
  }
  // z (1 - z^2 / 3 + z^4 / 5 - ... - z^18 / 19)
  constexpr double ODD[] = {1.0,      1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,
                            1.0 / 11, 1.0 / 13, 1.0 / 15, 1.0 / 17, 1.0 / 19};
  const double z2 = z * z;
  double series = ODD[9];
  for (int k = 8; k >= 0; --k) series = ODD[k] - z2 * series;
  angle += z * series;
  if (steep) angle = std::numbers::pi / 2 - angle;
  if (x < 0) angle = std::numbers::pi - angle;
  if (std::signbit(y)) angle = -angle;
  return angle - ANGLE_BELOW_SLACK;
}

// A lower bound on the angle between a unit `direction` and `v`, from the
// sizes of their cross and dot products (exact near 0 and pi, where the
// arccosine of the dot product is not).
inline double angleBelow(const Vector3& direction, const Vector3& v) {
  const Vector3 c = cross(direction, v);
  return atan2Below(std::sqrt(dot(c, c)), dot(direction, v));
}

}  // namespace korvel::passes
