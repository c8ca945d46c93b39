// Proven bounds on where a site can see an object above an elevation cut,
// from the geocentric angle between the two: a point at most `apogee` km
// from the Earth's centre seen above the cut lies within the widest angle
// of the site's direction. The site's elevation is taken from its ellipsoid
// normal, which leans from its geocentric direction by the tilt; the
// elevation against the geocentric horizon differs from it by at most that.
#pragma once

#include "geo/geodesy.h"
#include "passes/objects/tracked_object.h"

namespace korvel::passes {

struct SightCone {
  Vector3 direction{};  // the site's geocentric direction, unit
  double radius = 0;    // km from the centre
  double cut = 0;       // radians, the geocentric elevation cut: the site's less the tilt
};

SightCone sightConeOf(const SiteFrame& site, double minimumElevationDegrees);

// The widest geocentric angle (radians) of the site's direction at which a
// point up to `apogee` km from the centre can stand above the cut.
double widestAngle(const SightCone& cone, double apogee);

// The angle (radians) between the site's direction and a position's.
double angleFrom(const SightCone& cone, const Vector3& position);

// How long (seconds) an object provably stays out of the cone's sight
// (beyond `widest`, the widest angle for its apogee) from its Earth-fixed
// state, by its phase along its orbit: the object stays near the plane of
// its osculating orbit and moves along it at most and at least at rates
// from the orbit, while the site's direction turns with the Earth; it is
// seen only where its phase comes within the widest angle of the site's.
// Zero when nothing can be proven.
double unseenAlongOrbit(const SightCone& cone, double widest, const EarthFixedState& state);

// False when an object of this inclination (radians) and largest distance
// from the centre can never stand above the site's cut: its latitude never
// comes near enough to the site's.
bool everInSight(const SightCone& cone, double inclination, double apogee);

// The largest distance from the centre and inclination an object's model
// can reach over `days` from its epoch, with the margins of the bound
// (its mean orbit widened for short-period terms and slow changes); no
// bound for the Moon.
struct OrbitReach {
  double apogee = 0;       // km
  double inclination = 0;  // radians, of the prograde equivalent (0 to pi/2)
};
OrbitReach orbitReachOf(const TrackedObject& object, double days);

}  // namespace korvel::passes
