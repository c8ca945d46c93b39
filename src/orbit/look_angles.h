// Site geometry and look angles: where, seen from a site on the ellipsoid,
// a satellite stands at the clock's present moment plus an offset.
#pragma once

#include <optional>

#include "orbit/element_set.h"
#include "textio/clock.h"
#include "textio/numbers.h"

namespace korvel {

struct LookAngles {
  Single azimuth;    // degrees, [0, 360), from true north through east
  Single elevation;  // degrees above the horizon plane
  Single range;      // km
};

// Angles of `set` from the site (geodetic latitude north, longitude west),
// at the clock reading plus timeOffset days; empty when not computable.
std::optional<LookAngles> computeLookAngles(const ElementSet& set, Single siteLatitude,
                                            Single siteLongitude, Clock& clock, Single utcOffset,
                                            Single timeOffset);
// Greenwich sidereal angle in radians for time t of the epoch year's scale.
Single siderealAngle(Single epochYear, Double t);
// Angle of (x, y) from +x toward +y, radians in [0, 2 pi], held as a float.
Single polarAngle(Double x, Double y);

}  // namespace korvel
