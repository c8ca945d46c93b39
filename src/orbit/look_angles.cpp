// Site geometry and look angles. Widths and rounding follow the rule stated
// in time_base.cpp: each quantity is a float assigned once from a formula
// evaluated in double, except the day counts and the sidereal angle at the
// start of the year, which are doubles.
#include "orbit/look_angles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "orbit/angles.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"

namespace korvel {

namespace {

using angles::DEG_TO_RAD;
using angles::PI;
using angles::RAD_TO_DEG;
using angles::TWO_PI;

// Site distance from the centre: mean of the two radii plus the cos 2 phi term.
constexpr Double MEAN_RADIUS = 6367.464287819656;
constexpr Double RADIUS_SWING = 10.69586843034375;
// tan(geocentric latitude) / tan(geodetic latitude): (polar / equatorial radius)^2.
constexpr Double GEOCENTRIC_FACTOR = 0.9933034406720411;
// Greenwich sidereal angle, revolutions: at 0h UT 1 January 1978, its daily
// gain for whole days and its quadratic term, and the rate within the year.
constexpr Double SIDEREAL_AT_1978 = 0.278586056;
constexpr Double SIDEREAL_DAILY_GAIN = 0.00273790931;
constexpr Double SIDEREAL_QUADRATIC = 8.05975E-16;
constexpr Double SIDEREAL_RATE = 1.0027379093;

bool finite(Double v) { return std::isfinite(v); }

// The site on the ellipsoid, Earth-fixed, with the sines and cosines of its
// geodetic latitude and east longitude.
struct Site {
  Single sinLat, cosLat, sinLon, cosLon;
  Single x, y, z;
};

Site siteOf(Single latitude, Single longitude) {
  const Single phi = static_cast<Single>(latitude * DEG_TO_RAD);
  const Single lambda = static_cast<Single>(longitude * DEG_TO_RAD);
  const Double phid = phi;
  const Double lambdad = lambda;
  Site site{};
  // Longitudes count west: the sine of the east longitude is sin(-lambda).
  site.sinLon = static_cast<Single>(std::sin(-lambdad));
  site.cosLon = static_cast<Single>(std::cos(lambdad));
  site.sinLat = static_cast<Single>(std::sin(phid));
  site.cosLat = static_cast<Single>(std::cos(phid));
  const Single rho = static_cast<Single>(MEAN_RADIUS + RADIUS_SWING * std::cos(2 * phid));
  Single psi;
  if (site.cosLat >= 0) {
    psi = static_cast<Single>(std::atan(GEOCENTRIC_FACTOR * static_cast<Double>(site.sinLat) /
                                        static_cast<Double>(site.cosLat)));
  } else {
    // At and beyond the poles (a float phi of +-90 degrees lies just past
    // +-pi/2): the site sits on the axis.
    site.cosLat = 0;
    psi = phi;
  }
  const Double rhod = rho;
  const Double psid = psi;
  site.x = static_cast<Single>(rhod * std::cos(psid) * static_cast<Double>(site.cosLon));
  site.y = static_cast<Single>(rhod * std::cos(psid) * static_cast<Double>(site.sinLon));
  site.z = static_cast<Single>(rhod * std::sin(psid));
  return site;
}

// The site part depends only on the two site values; a search alternates
// between a few sites, so the last few are remembered.
const Site& cachedSite(Single latitude, Single longitude) {
  struct Entry {
    Single latitude, longitude;
    Site site;
    bool valid;
  };
  constexpr int ENTRIES = 4;
  thread_local Entry entries[ENTRIES]{};
  thread_local int next = 0;
  for (const Entry& entry : entries) {
    // Equal as values and in sign: a -0 keeps its own entry, since the signs
    // of zeros can show in the results.
    if (entry.valid && entry.latitude == latitude && entry.longitude == longitude &&
        !std::signbit(entry.latitude) == !std::signbit(latitude) &&
        !std::signbit(entry.longitude) == !std::signbit(longitude)) {
      return entry.site;
    }
  }
  Entry& entry = entries[next];
  next = (next + 1) % ENTRIES;
  entry = Entry{latitude, longitude, siteOf(latitude, longitude), true};
  return entry.site;
}

// The sidereal angle at the start of the epoch year, revolutions in [0, 1);
// it depends on the epoch year alone, so the last one is remembered.
Double siderealAtYearStart(Single epochYear) {
  struct Entry {
    std::uint32_t yearBits = 0;
    bool valid = false;
    Double g0 = 0;
  };
  thread_local Entry last;
  const auto yearBits = std::bit_cast<std::uint32_t>(epochYear);
  if (!last.valid || last.yearBits != yearBits) {
    const Double n = dayZeroNumber(epochYear);
    Double g0 = SIDEREAL_AT_1978 + SIDEREAL_DAILY_GAIN * n + SIDEREAL_QUADRATIC * (n * n);
    g0 = g0 - std::floor(g0);
    last = Entry{yearBits, true, g0};
  }
  return last.g0;
}

}  // namespace

Single polarAngle(Double x, Double y) {
  Double angle;
  if (x < 0) {
    angle = std::atan(y / x) + PI;
  } else if (x > 0) {
    angle = y < 0 ? std::atan(y / x) + TWO_PI : std::atan(y / x);
  } else {
    angle = y < 0 ? 3 * PI / 2 : PI / 2;
  }
  // A function's result is a float like every other quantity; just below
  // a full turn it may round to 2 pi itself.
  return static_cast<Single>(angle);
}

Single siderealAngle(Single epochYear, Double t) {
  const Double g0 = siderealAtYearStart(epochYear);
  const Single g = static_cast<Single>(SIDEREAL_RATE * t + g0);
  const Double gd = g;
  return static_cast<Single>((gd - std::floor(gd)) * TWO_PI);
}

std::optional<LookAngles> computeLookAngles(const ElementSet& set, Single siteLatitude,
                                            Single siteLongitude, Clock& clock, Single utcOffset,
                                            Single timeOffset) {
  if (!finite(siteLatitude) || !finite(siteLongitude) || !finite(set.epochYear)) {
    return std::nullopt;
  }
  const Site& site = cachedSite(siteLatitude, siteLongitude);

  const Double t = dayOfEpochYear(clock, set.epochYear, utcOffset, timeOffset);
  const std::optional<InertialPosition> pos = propagateSatellite(set, t);
  if (!pos) return std::nullopt;

  // Into the Earth-fixed frame.
  const Double g = siderealAngle(set.epochYear, t);
  const Double cg = std::cos(g), sg = std::sin(g);
  const Double x = pos->x, y = pos->y;
  const Single xe = static_cast<Single>(x * cg + y * sg);
  const Single ye = static_cast<Single>(-x * sg + y * cg);
  const Single ze = pos->z;

  // From the site.
  const Double dx = static_cast<Single>(static_cast<Double>(xe) - site.x);
  const Double dy = static_cast<Single>(static_cast<Double>(ye) - site.y);
  const Double dz = static_cast<Single>(static_cast<Double>(ze) - site.z);
  const Single range = static_cast<Single>(std::sqrt(dx * dx + dy * dy + dz * dz));

  const Double sphi = site.sinLat, cphi = site.cosLat;
  const Double slam = site.sinLon, clam = site.cosLon;
  const Single up = static_cast<Single>(dx * cphi * clam + dy * cphi * slam + dz * sphi);
  const Single north = static_cast<Single>(-dx * sphi * clam - dy * sphi * slam + dz * cphi);
  const Single east = static_cast<Single>(dy * clam - dx * slam);

  // Rounding can put |s| a hair above 1 for an object almost straight up
  // or down: it is taken as exactly 1.
  Single s = static_cast<Single>(static_cast<Double>(up) / static_cast<Double>(range));
  s = std::clamp(s, -1.0F, 1.0F);
  const Double sd = s;
  const Single c = static_cast<Single>(std::sqrt(1 - sd * sd));
  Single elevation;
  if (c == 0) {
    elevation = s < 0 ? -90.0F : 90.0F;
  } else {
    elevation = static_cast<Single>(std::atan(sd / static_cast<Double>(c)) * RAD_TO_DEG);
  }

  Single azimuth = static_cast<Single>(static_cast<Double>(polarAngle(north, east)) * RAD_TO_DEG);
  if (azimuth == 360) azimuth = 0;

  if (!finite(range) || !finite(elevation) || !finite(azimuth)) return std::nullopt;
  return LookAngles{azimuth, elevation, range};
}

}  // namespace korvel
