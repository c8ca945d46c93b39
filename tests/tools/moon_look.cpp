// Prints the Moon's look from sites at moments, to full precision, for the
// check of the lunar theory against an independent ephemeris
// (tests/passes/test_moon_ephemeris.py).
//
//   moon_look LATITUDE LONGITUDE HEIGHT [LATITUDE LONGITUDE HEIGHT ...]
//
// Sites in degrees north and east and metres; then one moment (UTC seconds
// from 1970) a line on standard input. For each moment one line with, for
// each site in turn, AZIMUTH ELEVATION RANGE_KM RANGE_RATE_KM_S.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geo/geodesy.h"
#include "geo/moon.h"

int main(int argc, char** argv) {
  using namespace korvel::passes;
  if (argc < 4 || (argc - 1) % 3 != 0) {
    std::fprintf(stderr, "usage: moon_look LATITUDE LONGITUDE HEIGHT ...\n");
    return 2;
  }
  std::vector<SiteFrame> sites;
  for (int i = 1; i + 2 < argc; i += 3)
    sites.push_back(
        siteFrameOf({std::atof(argv[i]), std::atof(argv[i + 1]), std::atof(argv[i + 2])}));
  double t = 0;
  while (std::scanf("%lf", &t) == 1) {
    const EarthFixedState moon = moonEarthFixedState(t, *builtInEarthOrientation());
    for (const SiteFrame& s : sites) {
      const Look l = lookFrom(s, moon);
      std::printf("%.9f %.9f %.6f %.9f ", l.azimuth, l.elevation, l.range, l.rangeRate);
    }
    std::printf("\n");
  }
  return 0;
}
