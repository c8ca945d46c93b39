// The visible crossings of one object: its crossings of the transmitter's
// beams completed with the observer's look, the signal estimate and the
// bistatic Doppler shift.
#pragma once

#include <cstddef>
#include <vector>

#include "passes/geodesy.h"
#include "passes/plane_crossings.h"
#include "passes/tracked_object.h"
#include "passes/transmitter.h"

namespace korvel::passes {

constexpr double SPEED_OF_LIGHT = 299792.458;  // km/s

// Everything the search of every object shares; read only.
struct SearchSetup {
  Transmitter transmitter;
  SiteFrame transmitterFrame;
  SiteFrame observerFrame;
  double minimumElevation = 0;  // degrees, the observer's cut (exclusive)
};

SearchSetup makeSearchSetup(const Transmitter& transmitter, const GeodeticSite& observer,
                            double minimumElevation);

struct PassCrossing {
  double time = 0;         // UTC seconds from 1970
  std::size_t object = 0;  // the object's place in the list searched
  double beam = 0;         // degrees
  Look fromTransmitter;
  Look fromObserver;
  float signalDb = 0;  // dB below the best possible return, to a tenth
  long dopplerHz = 0;  // the shift at the observer, to a hertz
};

struct ObjectSearch {
  std::vector<PassCrossing> crossings;  // in time order
  SearchEnd end = SearchEnd::WindowEnd;
  double endTime = 0;
};

ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end);

// The bistatic shift (Hz) of a carrier reflected by an object whose ranges
// from the transmitter and from the receiver change at these rates (km/s).
double bistaticDoppler(double frequencyHz, double transmitterRangeRate, double receiverRangeRate);

}  // namespace korvel::passes
