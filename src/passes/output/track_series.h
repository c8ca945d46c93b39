// The time series of an object in a transmitter's beam: its Doppler shift,
// signal estimate and look from the observer at moments through a window.
#pragma once

#include <cstddef>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

struct TrackPoint {
  double time = 0;  // UTC seconds from 1970
  std::size_t object = 0;
  BeamMoment moment;
};

// The moments from `start` to `end` every `step` seconds, each on a tenth
// of a second inside the interval (so that a row's time is the moment it
// describes); the start alone when the interval is shorter than a tenth.
std::vector<double> trackTimes(double start, double end, double step);
// How many they are, and the one of index k, without the others.
std::size_t trackTimeCount(double start, double end, double step);
double trackTime(double start, double end, double step, std::size_t k);

// The window's points at the moments of index `from` up to `to` (those the
// model cannot reach are left out).
std::vector<TrackPoint> windowTrack(const TrackedObject& object, const SearchSetup& setup,
                                    const IlluminationWindow& window, double step, std::size_t from,
                                    std::size_t to);
// A crossing's one point.
TrackPoint crossingPoint(const PassCrossing& crossing);

}  // namespace korvel::passes
