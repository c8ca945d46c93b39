// What one object does in a transmitter's beam: its crossings of a plane's
// beams, or its windows in a sector, completed with the observer's look,
// the signal estimate and the bistatic Doppler shift.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/plane/plane_crossings.h"
#include "passes/search/sector/sector_windows.h"
#include "passes/search/sector/window_peak.h"

namespace korvel::passes {

constexpr double SPEED_OF_LIGHT = 299792.458;  // km/s
// The cross-section taken for an object that a catalogue of sizes does not
// give: a small piece of debris.
constexpr double DEFAULT_CROSS_SECTION = 0.1;  // m^2

// Everything the search of every object shares; read only.
struct SearchSetup {
  Transmitter transmitter;
  SiteFrame transmitterFrame;
  SiteFrame observerFrame;
  double minimumElevation = 0;  // degrees, the observer's cut (exclusive)
  // The signal estimate: the bistatic radar equation with each object's
  // radar cross-section (from a catalogue of sizes, else the default)
  // against a 1 m^2 object at 1000 km from both; otherwise the estimate of
  // the interactive program, which is the same equation for an object of
  // 0.022 m^2. The Moon always has its own cross-section.
  bool radarEquation = false;
  double defaultCrossSection = DEFAULT_CROSS_SECTION;  // m^2
  // How the Earth turns: UT1-UTC and the leap seconds.
  std::shared_ptr<const EarthOrientation> earth = builtInEarthOrientation();
  // How a plane's near-earth objects are propagated by searchObjects.
  PropagatorPath propagator = PropagatorPath::Batch;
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

// An interval in which a sector transmitter illuminates the object and the
// observer sees it; the looks, signal and Doppler are those of the peak.
struct IlluminationWindow {
  double start = 0, peak = 0, end = 0;  // UTC seconds from 1970
  std::size_t object = 0;
  Look fromTransmitter;
  Look fromObserver;
  float signalDb = 0;
  long dopplerStartHz = 0, dopplerPeakHz = 0, dopplerEndHz = 0;
  std::optional<double> litSeconds;  // with beam steps: the seconds lit inside it
};

struct ObjectSearch {
  std::vector<PassCrossing> crossings;      // in time order, for a plane
  std::vector<IlluminationWindow> windows;  // in time order, for a sector
  ObjectSearchEnd end = ObjectSearchEnd::WindowEnd;
  double endTime = 0;
  double searchedTo = 0;           // the moment the search of this object reached
  std::size_t propagations = 0;    // calls of the model
  std::size_t planeCrossings = 0;  // a plane's crossings, whatever the elevation
  // For a sector, where the calls of the model went.
  struct SectorCalls {
    std::size_t steps = 0, edges = 0, peaks = 0, printed = 0, lit = 0;
  } sectorCalls;
};

// The object's events that begin in [start, end]; a window open at `end`
// is followed to its close, up to `limit`.
ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end, double limit);
ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end);

// False when the object can never stand above the observer's cut, or the
// transmitter's lowest elevation, from `start` to `end`: one state at the
// end of the window then tells whether its model holds.
bool mayEverBeSeen(const TrackedObject& object, const SearchSetup& setup, double start, double end);
// The search of a plane's crossings completed with the observer's look,
// the signal and the Doppler shift; `reported` gives the states printed
// where they differ from the search's (see Velocity).
void completePlaneSearch(const PlaneSearch& plane, const StateFunction& reported,
                         const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                         double end, ObjectSearch& search);
// The sector search's scene of a setup.
SectorScene sectorSceneOf(const SearchSetup& setup);
// The windows of a sector search completed with their peaks (searched
// here unless `peaks` gives one for each window), the printed states, the
// Doppler shift and the lit time; `stateAt` gives the search's states,
// `reported` the printed ones, and `propagations` counts the calls of both
// (its growth is what each part cost).
void completeSectorSearch(const SectorSearch& sector, const StateFunction& stateAt,
                          const StateFunction& reported, const TrackedObject& object,
                          std::size_t index, const SearchSetup& setup,
                          const std::size_t& propagations, ObjectSearch& search,
                          const std::vector<std::optional<StateAt>>* peaks = nullptr);

// The bistatic shift (Hz) of a carrier reflected by an object whose ranges
// from the transmitter and from the receiver change at these rates (km/s).
double bistaticDoppler(double frequencyHz, double transmitterRangeRate, double receiverRangeRate);

// The signal estimate (dB, to a tenth) of an object at these ranges (km).
float signalEstimate(const SearchSetup& setup, const TrackedObject& object, double transmitterRange,
                     double observerRange);

// The values printed about an object at one moment in a transmitter's beam.
struct BeamMoment {
  Look fromTransmitter;
  Look fromObserver;
  float signalDb = 0;
  long dopplerHz = 0;
  std::optional<bool> lit;  // with beam steps: whether the beam lights it then
};
// With the estimate of an object of no known size and no beam steps.
BeamMoment beamMoment(const SearchSetup& setup, const EarthFixedState& state);
// Of this object at the moment `t` (UTC seconds).
BeamMoment beamMoment(const SearchSetup& setup, const TrackedObject& object,
                      const EarthFixedState& state, double t);

}  // namespace korvel::passes
