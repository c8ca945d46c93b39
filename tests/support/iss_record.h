// The International Space Station record of the sample element file, as the
// file holds it and as the set it reads into.
#pragma once

#include <string>

#include "orbit/element_set.h"

namespace korvel::testing {

inline const std::string ISS_RECORD =
    "Satellite:       ISS  \r\n"
    "Catalog number:  25544\r\n"
    "Epoch time:      08264.51782528\r\n"
    "Element set:     292\r\n"
    "Inclination:     51.6416 \r\n"
    "RA of node:      247.4627 \r\n"
    "Eccentricity:    .0006703 \r\n"
    "Arg of Perigee:  130.536 \r\n"
    "Mean Anomaly:    325.0288 \r\n"
    "Mean Motion:     15.72125391 \r\n"
    "Decay Rate:     -.00002182 \r\n"
    "Epoch Rev:       56353 \r\n"
    "Checksum:        0\r\n"
    "\r\n";

inline ElementSet issSet() {
  ElementSet s;
  s.name = "ISS  ";
  s.catalogNumber = "25544";
  s.epochYear = 2008;
  s.epochDay = 264.51782528;
  s.elementSetNumber = "292";
  s.inclination = 51.6416f;
  s.rightAscension = 247.4627f;
  s.eccentricity = 0.0006703f;
  s.argumentOfPerigee = 130.536f;
  s.meanAnomaly = 325.0288f;
  s.meanMotion = 15.72125391;
  s.decayRate = -0.00002182;
  s.epochRevolution = 56353;
  return s;
}

}  // namespace korvel::testing
