#include "passes/search/common/sight_bound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "passes/search/common/motion_margins.h"
#include "sgp4/wgs72.h"

namespace korvel::passes {

namespace {

using margins::MU;
using margins::OMEGA;
constexpr double ANGLE_SLACK = 1e-9;  // radians, for rounding
// The mean orbit's reach widened for short-period terms, and per day from
// the epoch for drag (which only lowers it) and the Moon and Sun.
constexpr double RADIUS_MARGIN = 0.02;          // relative
constexpr double RADIUS_MARGIN_PER_DAY = 1e-3;  // relative
constexpr double RADIUS_SLACK = 10;             // km
constexpr double INCLINATION_MARGIN = 0.02;     // radians
constexpr double INCLINATION_MARGIN_PER_DAY = 5e-4;

// The object's direction stays within this angle of its osculating orbit's
// plane, short-period terms included, and the plane turns by at most this
// rate (the flattening's regression of the node is under 1e-6 rad/s).
constexpr double PLANE_MARGIN = 0.02;  // radians
constexpr double PLANE_TURN = 2e-6;    // rad/s
// The angular momentum and the rates along the orbit within this share of
// the osculating orbit's, over the step.
constexpr double MOMENTUM_MARGIN = 0.02;
// A deep-space model's velocity parts from the rate of its positions by a
// few metres per second: orbits this far out take it off the speed.
constexpr double DEEP_AXIS = 10000;       // km
constexpr double DEEP_RATE_SLACK = 0.02;  // km/s
// Past this sine of the site's height above the plane its phase turns too
// fast to bound.
constexpr double MOST_TILT = 0.99;
// The tries of the step, longest first.
constexpr double ORBIT_STEPS[] = {8000, 5000, 3000, 1500};

// The angle in [0, 2 pi).
double turnOf(double angle) {
  const double turn = 2 * std::numbers::pi;
  angle = std::fmod(angle, turn);
  return angle < 0 ? angle + turn : angle;
}

}  // namespace

double unseenAlongOrbit(const SightCone& cone, double widest, const EarthFixedState& state) {
  // The inertial frame that matches the Earth's at the state's moment.
  const Vector3& p = state.position;
  const Vector3 v = {state.velocity[0] - OMEGA * p[1], state.velocity[1] + OMEGA * p[0],
                     state.velocity[2]};
  const double r = norm(p);
  const double inverseAxis = 2 / r - dot(v, v) / MU;
  if (!(inverseAxis > 0) || !(r > 0)) return 0;
  const double axis = 1 / inverseAxis;
  const Vector3 h = cross(p, v);
  const double momentum = norm(h);
  if (!(momentum > 0)) return 0;
  const double e = std::sqrt(std::max(0.0, 1 - momentum * momentum / (MU * axis)));
  const double slack = axis > DEEP_AXIS ? DEEP_RATE_SLACK : 0;
  const double margin = RADIUS_MARGIN + 4 * slack / norm(v);
  const double perigee = std::min(r, axis * (1 - e) * (1 - margin) - RADIUS_SLACK);
  const double apogee = std::max(r, axis * (1 + e) * (1 + margin) + RADIUS_SLACK);
  if (!(perigee > 0)) return 0;
  const double low = momentum * (1 - MOMENTUM_MARGIN) - r * slack;
  const double high = momentum * (1 + MOMENTUM_MARGIN) + r * slack;
  // The plane's normal and the object's and the site's phases in it; the
  // site's height above the plane.
  const Vector3 normal = (1 / momentum) * h;
  const Vector3 first = (1 / r) * p, second = cross(normal, first);
  const Vector3& c = cone.direction;
  const double phase = turnOf(-std::atan2(dot(c, second), dot(c, first)));
  const double height = std::fabs(dot(c, normal));
  const double cosineWidest = std::cos(widest);
  double best = 0;
  for (const double t : ORBIT_STEPS) {
    if (best >= t) break;
    const double off = PLANE_MARGIN + PLANE_TURN * t;
    // The sine of the site's height above the plane moves at most at the
    // Earth's rate.
    const double tilt = height + OMEGA * t;
    // Seen needs cos(phase) at least cos(widest) - sin(off).
    const double least = cosineWidest - std::sin(off);
    if (!(least > 0) || !(tilt < MOST_TILT)) continue;
    const double window = std::acos(least);
    if (phase < window || phase > 2 * std::numbers::pi - window) return best;
    // The object's phase moves at h.n / (r^2 |u_p|^2); the site's, turning
    // with the Earth, at most at the Earth's rate over the cosine of its
    // height above the plane.
    const double site = OMEGA / std::sqrt(1 - tilt * tilt);
    const double fastest = high / (perigee * perigee * std::cos(off) * std::cos(off)) + site;
    const double slowest = low * std::cos(off) / (apogee * apogee) - site;
    const double ahead = (2 * std::numbers::pi - window - phase) / fastest;
    const double behind = slowest < 0 ? (phase - window) / -slowest : INFINITY;
    best = std::max(best, std::min({t, ahead, behind}));
  }
  return best;
}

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
