// Prints look angles of element sets from a site at given clock readings,
// for the comparison with an independent propagator. Reads lines from
// standard input:
//   set <epochYear> <epochDay> <inclination> <rightAscension> <eccentricity>
//       <argumentOfPerigee> <meanAnomaly> <meanMotion> <decayRate> <epochRevolution>
//   at <latitude N> <longitude W> <year> <month> <day> <hour> <minute> <second>
// and answers each "at" line with "azimuth elevation range" or "none". The
// clock is fixed at the reading, the UTC offset and time offset are 0.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "orbit/look_angles.h"

int main() {
  korvel::ElementSet set;
  set.name = "PROBE";
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "set") {
      double v[10];
      for (double& x : v) in >> x;
      set.epochYear = static_cast<float>(v[0]);
      set.epochDay = v[1];
      set.inclination = static_cast<float>(v[2]);
      set.rightAscension = static_cast<float>(v[3]);
      set.eccentricity = static_cast<float>(v[4]);
      set.argumentOfPerigee = static_cast<float>(v[5]);
      set.meanAnomaly = static_cast<float>(v[6]);
      set.meanMotion = v[7];
      set.decayRate = v[8];
      set.epochRevolution = static_cast<float>(v[9]);
    } else if (word == "at") {
      float latitude = 0, longitude = 0;
      korvel::LocalTime t;
      in >> latitude >> longitude >> t.year >> t.month >> t.day >> t.hour >> t.minute >> t.second;
      korvel::Clock clock;
      clock.fixed = t;
      const auto look = korvel::computeLookAngles(set, latitude, longitude, clock, 0, 0);
      if (look) {
        std::printf("%.9g %.9g %.9g\n", look->azimuth, look->elevation, look->range);
      } else {
        std::printf("none\n");
      }
    }
  }
  return 0;
}
