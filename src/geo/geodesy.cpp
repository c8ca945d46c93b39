/*
 * Places a site on the ellipsoid and measures an object against it. siteFrameOf does the
 * trigonometry once and yields a position with three perpendicular unit vectors; the other
 * functions then need only differences and dot products with them. Site and object must both be in
 * Earth-fixed km, where the site stands still and the object's velocity is already the relative
 * one.
 */
#include "geo/geodesy.h"

#include <cmath>
#include <numbers>

namespace korvel::passes {

namespace {

// WGS-84: equatorial radius (km) and flattening.
constexpr double EQUATORIAL_RADIUS = 6378.137;
constexpr double FLATTENING = 1 / 298.257223563;
constexpr double ECCENTRICITY_SQUARED = FLATTENING * (2 - FLATTENING);

}  // namespace

double toRadians(double degrees) { return degrees * (std::numbers::pi / 180); }
double toDegrees(double radians) { return radians * (180 / std::numbers::pi); }

SiteFrame siteFrameOf(const GeodeticSite& site) {
  const double phi = toRadians(site.latitude);
  const double lambda = toRadians(site.longitude);
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
  // Radius of curvature in the prime vertical.
  const double primeVertical =
      EQUATORIAL_RADIUS / std::sqrt(1 - ECCENTRICITY_SQUARED * sinPhi * sinPhi);
  const double height = site.height / 1000;

  SiteFrame frame;
  // The factor on z accounts for the flattening: at latitude 90 and height 0, 6399.594 km times (1
  // - e^2) gives the polar radius, 6356.752 km.
  frame.position = {(primeVertical + height) * cosPhi * cosLambda,
                    (primeVertical + height) * cosPhi * sinLambda,
                    (primeVertical * (1 - ECCENTRICITY_SQUARED) + height) * sinPhi};
  frame.east = {-sinLambda, cosLambda, 0};
  frame.north = {-sinPhi * cosLambda, -sinPhi * sinLambda, cosPhi};
  frame.up = {cosPhi * cosLambda, cosPhi * sinLambda, sinPhi};
  return frame;
}

// Azimuth 0 gives north and 90 gives east.
Vector3 horizontalDirection(const SiteFrame& site, double azimuth) {
  const double a = toRadians(azimuth);
  return std::cos(a) * site.north + std::sin(a) * site.east;
}

Look lookFrom(const SiteFrame& site, const EarthFixedState& object) {
  const Vector3 d = object.position - site.position;
  const double east = dot(d, site.east);
  const double north = dot(d, site.north);
  const double up = dot(d, site.up);

  Look look;
  look.range = norm(d);
  // Using atan2 keeps the angle defined straight overhead, where the horizontal part is 0.
  look.elevation = toDegrees(std::atan2(up, std::hypot(east, north)));
  // East comes first so that the angle grows from north: due east gives 90, due west -90, which
  // becomes 270.
  double azimuth = toDegrees(std::atan2(east, north));
  if (azimuth < 0) azimuth += 360;
  // A tiny negative angle can round up to a whole turn.
  if (azimuth >= 360) azimuth -= 360;
  look.azimuth = azimuth;
  // Velocity projected on the line of sight; an object at the site itself has no such line and
  // gets 0.
  look.rangeRate = look.range > 0 ? dot(d, object.velocity) / look.range : 0;
  return look;
}

double heightAboveHorizon(const SiteFrame& site, const EarthFixedState& object) {
  return dot(object.position - site.position, site.up);
}

double rangeRateFrom(const SiteFrame& site, const EarthFixedState& object) {
  const Vector3 d = object.position - site.position;
  const double range = norm(d);
  return range > 0 ? dot(d, object.velocity) / range : 0;
}

}  // namespace korvel::passes
