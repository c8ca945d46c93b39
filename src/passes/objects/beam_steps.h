// The beam of a sector transmitter that does not light its whole volume at
// once: it steps through sub-sectors of each of its sectors, one dwell at a
// time, all sectors on the same sub-sector, in phase with a moment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::passes {

// An azimuth range, clockwise from `from` to `to` (degrees).
struct AzimuthRange {
  double from = 0, to = 0;
};

struct BeamSteps {
  std::vector<AzimuthRange> sectors;
  int subSectors = 1;  // each sector's azimuths cut into this many equal parts
  double dwell = 1;    // seconds each sub-sector is lit
  double phase = 0;    // UTC seconds from 1970 at which sub-sector 0 begins
};

// The 2021 observations of GRAVES: four sectors of 45 degrees from azimuth
// 90 to 270, six sub-sectors of 7.5 degrees each, 0.8 s dwell, in phase
// with Unix time.
BeamSteps gravesBeamSteps();

// The sub-sector lit at a moment, from 0 (the first from each sector's
// start, clockwise).
int litSubSector(const BeamSteps& steps, double unixSeconds);
// The sub-sector an azimuth lies in; empty outside every sector.
std::optional<int> subSectorOf(const BeamSteps& steps, double azimuth);
// Whether the beam lights an object at this azimuth at some moment of
// [t - halfWidth, t + halfWidth] (the azimuth taken as fixed over it).
bool litNear(const BeamSteps& steps, double azimuth, double t, double halfWidth = 0);

// The seconds of [start, end] in which an object is lit, from its azimuths
// sampled at `times` (rising, covering the interval), taken as moving
// linearly between the samples.
double litSeconds(const BeamSteps& steps, const std::vector<double>& times,
                  const std::vector<double>& azimuths, double start, double end);

// "4 sectors 90-135 135-180 180-225 225-270, 6 sub-sectors, dwell 0.8 s,
// phase 1970-01-01T00:00:00.0Z"
std::string beamStepsText(const BeamSteps& steps);

}  // namespace korvel::passes
