// Transmitters as data: a name, a site, a carrier frequency and the shape of
// the volume it illuminates. The search has one event finder per shape.
#pragma once

#include <string>

#include "passes/geodesy.h"

namespace korvel::passes {

enum class GeometryKind {
  Plane,  // a vertical plane through the transmitter
};

// A vertical plane through the transmitter holding the azimuth and the one
// opposite it; an object passing through it with its elevation from the
// transmitter above `minimumElevation` crosses a beam.
struct PlaneGeometry {
  double azimuth = 0;           // degrees; the other beam is azimuth + 180
  double minimumElevation = 0;  // degrees, exclusive
};

struct Transmitter {
  std::string name;
  GeodeticSite site;
  double frequencyHz = 0;
  GeometryKind kind = GeometryKind::Plane;
  PlaneGeometry plane;  // for kind Plane
};

// The fence: beams on azimuths 91 and 271 degrees from the transmitter of
// the interactive program, 216.980 MHz.
const Transmitter& fenceTransmitter();

}  // namespace korvel::passes
