#include "passes/search/sight_bound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sgp4/wgs72.h"

namespace korvel::passes {

namespace {

constexpr double MU = 398600.8 * 1.0001;  // km^3/s^2, rounded up
constexpr double ANGLE_SLACK = 1e-9;      // radians, for rounding
// The mean orbit's reach widened for short-period terms, and per day from
// the epoch for drag (which only lowers it) and the Moon and Sun.
constexpr double RADIUS_MARGIN = 0.02;          // relative
constexpr double RADIUS_MARGIN_PER_DAY = 1e-3;  // relative
constexpr double RADIUS_SLACK = 10;             // km
constexpr double INCLINATION_MARGIN = 0.02;     // radians
constexpr double INCLINATION_MARGIN_PER_DAY = 5e-4;

}  // namespace

SightCone sightConeOf(const SiteFrame& site, double minimumElevationDegrees) {
  SightCone cone;
  cone.radius = norm(site.position);
  cone.direction = (1 / cone.radius) * site.position;
  const double tilt = std::acos(std::clamp(dot(cone.direction, site.up), -1.0, 1.0));
  cone.cut = toRadians(minimumElevationDegrees) - tilt - ANGLE_SLACK;
  return cone;
}

double widestAngle(const SightCone& cone, double apogee) {
  // The triangle of the centre, the site and a point at the cut: the
  // geocentric elevation grows with the point's distance and falls with
  // its angle from the site.
  if (!(apogee > cone.radius)) return std::numbers::pi;
  const double angle =
      std::acos(std::clamp(cone.radius * std::cos(cone.cut) / apogee, -1.0, 1.0)) - cone.cut;
  return std::min(std::numbers::pi, angle + ANGLE_SLACK);
}

double angleFrom(const SightCone& cone, const Vector3& position) {
  return std::acos(std::clamp(dot(cone.direction, position) / norm(position), -1.0, 1.0));
}

bool everInSight(const SightCone& cone, double inclination, double apogee) {
  const double latitude = std::asin(std::clamp(cone.direction[2], -1.0, 1.0));
  return std::fabs(latitude) - inclination < widestAngle(cone, apogee);
}

OrbitReach orbitReachOf(const TrackedObject& object, double days) {
  double axis = 0, eccentricity = 0, inclination = 0;
  if (object.model == ModelKind::Moon) return {INFINITY, std::numbers::pi / 2};
  if (object.model == ModelKind::Sgp4) {
    axis = object.sgp4Model.semiMajorAxis * sgp4::EARTH_RADIUS_KM;
    eccentricity = object.sgp4Model.eccentricity;
    inclination = object.sgp4Model.inclination;
  } else {
    const double n = object.elements.meanMotion * 2 * std::numbers::pi / 86400;
    axis = std::cbrt(MU / (n * n));
    eccentricity = object.elements.eccentricity;
    inclination = toRadians(object.elements.inclination);
  }
  days = std::fabs(days);
  OrbitReach reach;
  reach.apogee =
      axis * (1 + std::fabs(eccentricity)) * (1 + RADIUS_MARGIN + RADIUS_MARGIN_PER_DAY * days) +
      RADIUS_SLACK;
  if (!std::isfinite(reach.apogee)) reach.apogee = INFINITY;
  inclination = std::fmod(std::fabs(inclination), 2 * std::numbers::pi);
  if (inclination > std::numbers::pi) inclination = 2 * std::numbers::pi - inclination;
  if (inclination > std::numbers::pi / 2) inclination = std::numbers::pi - inclination;
  reach.inclination = std::min(
      std::numbers::pi / 2, inclination + INCLINATION_MARGIN + INCLINATION_MARGIN_PER_DAY * days);
  if (!std::isfinite(reach.inclination)) reach.inclination = std::numbers::pi / 2;
  return reach;
}

}  // namespace korvel::passes
