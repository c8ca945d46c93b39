// Sites on the WGS-84 ellipsoid and what an object looks like from them:
// azimuth, elevation, range and range rate, all in the Earth-fixed frame.
#pragma once

#include "geo/vector3.h"

namespace korvel::passes {

// A place on the Earth: geodetic latitude (degrees north), longitude
// (degrees east) and height above the ellipsoid (metres).
struct GeodeticSite {
  double latitude = 0;
  double longitude = 0;
  double height = 0;
};

// An object's state in the Earth-fixed frame: km and km/s.
struct EarthFixedState {
  Vector3 position{};
  Vector3 velocity{};
};

// A site's position (km, Earth-fixed) and its local east, north and up unit
// vectors; up is the ellipsoid normal.
struct SiteFrame {
  Vector3 position{};
  Vector3 east{}, north{}, up{};
};

// An object seen from a site.
struct Look {
  double azimuth = 0;    // degrees from north through east, [0, 360)
  double elevation = 0;  // degrees above the horizon plane
  double range = 0;      // km
  double rangeRate = 0;  // km/s, positive when the object moves away
};

SiteFrame siteFrameOf(const GeodeticSite& site);
Look lookFrom(const SiteFrame& site, const EarthFixedState& object);
// Parts of the look, each the same to the bit as lookFrom's, without its
// angles: the height above the site's horizon plane (km; the look's
// elevation is above 0 exactly when this is) and the range rate.
double heightAboveHorizon(const SiteFrame& site, const EarthFixedState& object);
double rangeRateFrom(const SiteFrame& site, const EarthFixedState& object);
// The horizontal unit vector at an azimuth (degrees) of the site.
Vector3 horizontalDirection(const SiteFrame& site, double azimuth);

double toRadians(double degrees);
double toDegrees(double radians);

}  // namespace korvel::passes
