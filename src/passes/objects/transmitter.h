// Transmitters as data: a name, a site, a carrier frequency and the shape of
// the volume it illuminates. The search has one event finder per shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/beam_steps.h"

namespace korvel::passes {

enum class GeometryKind {
  Plane,   // a vertical plane through the transmitter
  Sector,  // a volume of azimuth and elevation seen from the transmitter
};

// A vertical plane through the transmitter holding the azimuth and the one
// opposite it; an object passing through it with its elevation from the
// transmitter above `minimumElevation` crosses a beam.
struct PlaneGeometry {
  double azimuth = 0;           // degrees; the other beam is azimuth + 180
  double minimumElevation = 0;  // degrees, exclusive
};

// The volume seen from the transmitter with the azimuth from `azimuthFrom`
// clockwise to `azimuthTo` and the elevation from `elevationFrom` to
// `elevationTo`, every end included. Equal azimuths mean the whole circle.
struct SectorGeometry {
  double azimuthFrom = 0, azimuthTo = 0;
  double elevationFrom = 0, elevationTo = 0;
};

struct Transmitter {
  std::string name;
  GeodeticSite site;
  double frequencyHz = 0;
  GeometryKind kind = GeometryKind::Plane;
  PlaneGeometry plane;             // for kind Plane
  SectorGeometry sector;           // for kind Sector
  std::optional<BeamSteps> steps;  // for kind Sector: none when all is lit at once
};

// A station's change to a transmitter's beam steps: new steps, or none.
struct StepsSetting {
  std::string transmitter;
  std::optional<BeamSteps> steps;
};
// The transmitter with the last setting of its name applied.
Transmitter withStepsSettings(Transmitter transmitter, const std::vector<StepsSetting>& settings);

// The fence: beams on azimuths 91 and 271 degrees from the transmitter of
// the interactive program, 216.980 MHz.
const Transmitter& fenceTransmitter();
// The space-surveillance transmitter near Dijon: 143.050 MHz into the
// southern sky, azimuth 90 through 180 to 270, elevation 15 to 40 degrees.
const Transmitter& gravesTransmitter();
// The built-in transmitters, the fence first.
const std::vector<Transmitter>& builtInTransmitters();

// The transmitter of that name (ignoring case) among the built-in ones and
// the user's own.
std::optional<Transmitter> findTransmitter(std::string_view name,
                                           const std::vector<Transmitter>& own);

// The clockwise span of a sector's azimuths, in (0, 360].
double azimuthSpan(const SectorGeometry& sector);

// One line per transmitter: name, site, frequency and geometry, and a
// second with its beam steps when it has them.
std::string transmitterListText(const std::vector<Transmitter>& own,
                                const std::vector<StepsSetting>& settings = {});

}  // namespace korvel::passes
