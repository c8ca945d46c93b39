/*
 * Searches one object and turns the raw finds of the plane and sector searches into crossings and
 * windows with look angles, signal and Doppler. `searchObject` first asks `mayEverBeSeen`, which
 * can settle the object with a single state; otherwise it runs the finder for the transmitter's
 * geometry and hands the result to the matching completion. The completions take their states
 * through functions, so walks made elsewhere can be finished by the same code. Those functions
 * raise a shared count of propagations, which the sector completion splits by purpose.
 */
#include "passes/search/object_search.h"

#include <algorithm>
#include <cmath>

#include "fence/signal.h"
#include "geo/calendar.h"
#include "passes/search/common/sight_bound.h"
#include "passes/search/sector/sector_windows.h"
#include "passes/search/sector/window_peak.h"
#include "passes/search/window_lit.h"

namespace korvel::passes {

// `stateAt` serves the peaks and the lit time, `reported` the printed states. `peaks`, when given,
// needs one entry for each sector window in the same order, and `propagations` must be the live
// count both functions raise.
void completeSectorSearch(const SectorSearch& sector, const StateFunction& stateAt,
                          const StateFunction& reported, const TrackedObject& object,
                          std::size_t index, const SearchSetup& setup,
                          const std::size_t& propagations, ObjectSearch& search,
                          const std::vector<std::optional<StateAt>>* peaks) {
  search.end = sector.end;
  search.endTime = sector.endTime;
  search.searchedTo = sector.searchedTo;
  search.sectorCalls.steps = sector.stepCalls;
  search.sectorCalls.edges = sector.edgeCalls;
  // The states printed are the search's own where the model's velocity is
  // the positions' rate.
  const bool ownRate = positionsRateDiffers(object);
  const auto printed = [&](const StateAt& s) {
    return ownRate ? reported(s.t) : ObjectState{StateStatus::Ok, s.state};
  };
  // `calls` marks what is already booked, starting past the walk's own calls. If the count goes
  // from 40 to 46 while a peak is sought, 6 are added to `peaks` and the mark moves to 46.
  std::size_t calls = propagations;
  const auto count = [&](std::size_t& into) {
    into += propagations - calls;
    calls = propagations;
  };
  for (std::size_t i = 0; i < sector.windows.size(); ++i) {
    const SectorWindow& w = sector.windows[i];
    const std::optional<StateAt> peak =
        peaks ? (*peaks)[i]
              : windowPeak(stateAt, setup.transmitterFrame, setup.observerFrame,
                           {w.start, w.startState}, {w.end, w.endState});
    // Booked before the window can be dropped, so the calls spent on one without a peak still
    // count.
    count(search.sectorCalls.peaks);
    if (!peak) continue;
    const ObjectState first = printed({w.start, w.startState});
    const ObjectState last = printed({w.end, w.endState});
    const ObjectState top = printed(*peak);
    count(search.sectorCalls.printed);
    if (first.status != StateStatus::Ok || last.status != StateStatus::Ok ||
        top.status != StateStatus::Ok)
      continue;
    const BeamMoment atPeak = beamMoment(setup, object, top.state, peak->t);
    IlluminationWindow window;
    window.start = w.start;
    window.peak = peak->t;
    window.end = w.end;
    window.object = index;
    window.fromTransmitter = atPeak.fromTransmitter;
    window.fromObserver = atPeak.fromObserver;
    window.signalDb = atPeak.signalDb;
    // Only the Doppler is read here, so the shorter form without the object will do.
    window.dopplerStartHz = beamMoment(setup, first.state).dopplerHz;
    if (setup.transmitter.steps) {
      window.litSeconds = windowLitSeconds(stateAt, setup, *setup.transmitter.steps,
                                           {w.start, w.startState}, {w.end, w.endState});
      count(search.sectorCalls.lit);
    }
    window.dopplerPeakHz = atPeak.dopplerHz;
    window.dopplerEndHz = beamMoment(setup, last.state).dopplerHz;
    search.windows.push_back(window);
  }
}

SectorScene sectorSceneOf(const SearchSetup& setup) {
  return {setup.transmitterFrame, setup.transmitter.sector, setup.observerFrame,
          setup.minimumElevation};
}

// Leaves the other fields as `SearchSetup` sets them. `searchObject` dereferences `earth`, so that
// must point to a model before a search.
SearchSetup makeSearchSetup(const Transmitter& transmitter, const GeodeticSite& observer,
                            double minimumElevation) {
  SearchSetup setup;
  setup.transmitter = transmitter;
  setup.transmitterFrame = siteFrameOf(transmitter.site);
  setup.observerFrame = siteFrameOf(observer);
  setup.minimumElevation = minimumElevation;
  return setup;
}

// The shift follows the whole path's change: rates of -5 and 2 sum to -3, a shortening path and so
// a positive shift, while equal and opposite rates cancel.
double bistaticDoppler(double frequencyHz, double transmitterRangeRate, double receiverRangeRate) {
  return -frequencyHz * (transmitterRangeRate + receiverRangeRate) / SPEED_OF_LIGHT;
}

float signalEstimate(const SearchSetup& setup, const TrackedObject& object, double transmitterRange,
                     double observerRange) {
  if (!setup.radarEquation && !isMoon(object))
    return signalDb(static_cast<Single>(transmitterRange), static_cast<Single>(observerRange));
  // A cross section of zero or less gives way to the default, as the logarithm below needs a
  // positive one.
  const double sigma =
      object.radarCrossSection > 0 ? object.radarCrossSection : setup.defaultCrossSection;
  // sigma / (R_tx^2 R_rx^2) against 1 m^2 at 1000 km from both.
  const double a = transmitterRange / 1000, b = observerRange / 1000;
  // Rounded down to a tenth of a decibel: 1 m^2 at 2000 km and 1000 km gives log10(1/4) = -0.602,
  // so -60.2 goes down to -61 and the result is -6.1.
  return static_cast<float>(std::floor(100 * std::log10(sigma / (a * a * b * b))) / 10);
}

BeamMoment beamMoment(const SearchSetup& setup, const TrackedObject& object,
                      const EarthFixedState& state, double t) {
  BeamMoment m = beamMoment(setup, state);
  m.signalDb = signalEstimate(setup, object, m.fromTransmitter.range, m.fromObserver.range);
  if (setup.transmitter.steps)
    m.lit = litNear(*setup.transmitter.steps, m.fromTransmitter.azimuth, t);
  return m;
}

BeamMoment beamMoment(const SearchSetup& setup, const EarthFixedState& state) {
  BeamMoment m;
  m.fromTransmitter = lookFrom(setup.transmitterFrame, state);
  m.fromObserver = lookFrom(setup.observerFrame, state);
  m.signalDb = signalDb(static_cast<Single>(m.fromTransmitter.range),
                        static_cast<Single>(m.fromObserver.range));
  m.dopplerHz = std::lround(bistaticDoppler(setup.transmitter.frequencyHz,
                                            m.fromTransmitter.rangeRate, m.fromObserver.rangeRate));
  return m;
}

bool mayEverBeSeen(const TrackedObject& object, const SearchSetup& setup, double start,
                   double end) {
  // The margins of the reach grow with the days from the epoch, so the farther end of the window
  // counts: from 3 days before the epoch to 1 day after it gives 3. False rules the object out for
  // at least one of the sites; true promises nothing.
  const double days =
      std::max(std::fabs(start - object.epoch), std::fabs(end - object.epoch)) / SECONDS_PER_DAY;
  const OrbitReach reach = orbitReachOf(object, days);
  const Transmitter& t = setup.transmitter;
  const double lowest =
      t.kind == GeometryKind::Plane ? t.plane.minimumElevation : t.sector.elevationFrom;
  return everInSight(sightConeOf(setup.observerFrame, setup.minimumElevation), reach.inclination,
                     reach.apogee) &&
         everInSight(sightConeOf(setup.transmitterFrame, lowest), reach.inclination, reach.apogee);
}

void completePlaneSearch(const PlaneSearch& plane, const StateFunction& reported,
                         const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                         double end, ObjectSearch& search) {
  search.end = plane.end;
  search.endTime = plane.endTime;
  // A walk that the model cut short has searched only up to the moment it ended.
  search.searchedTo = plane.end == ObjectSearchEnd::WindowEnd ? end : plane.endTime;
  search.planeCrossings = plane.planeCrossings;
  const bool ownRate = positionsRateDiffers(object);
  for (const PlaneCrossing& c : plane.crossings) {
    // The crossing's position is the printed one: only its velocity may
    // need the positions' rate, and only where the observer sees it.
    // Below the horizon plane the elevation is not above a cut of 0 or more.
    if (setup.minimumElevation >= 0 && !(heightAboveHorizon(setup.observerFrame, c.state) > 0))
      continue;
    const Look seen = lookFrom(setup.observerFrame, c.state);
    // An elevation exactly at the cut is dropped.
    if (!(seen.elevation > setup.minimumElevation)) continue;
    const ObjectState s = ownRate ? reported(c.time) : ObjectState{StateStatus::Ok, c.state};
    if (s.status != StateStatus::Ok) continue;
    // The new velocity changes the range rate, so the look is taken again; both rates in the
    // Doppler sum then come from the same state `s`.
    const Look observer = ownRate ? lookFrom(setup.observerFrame, s.state) : seen;
    PassCrossing p;
    p.time = c.time;
    p.object = index;
    p.beam = c.beam;
    p.fromTransmitter = c.fromTransmitter;
    p.fromTransmitter.rangeRate = rangeRateFrom(setup.transmitterFrame, s.state);
    p.fromObserver = observer;
    p.signalDb = signalEstimate(setup, object, c.fromTransmitter.range, observer.range);
    p.dopplerHz = std::lround(bistaticDoppler(setup.transmitter.frequencyHz,
                                              p.fromTransmitter.rangeRate, observer.rangeRate));
    search.crossings.push_back(p);
  }
}

ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end, double limit) {
  PropagationScratch scratch;
  std::size_t propagations = 0;
  // Both functions hold references to this call's scratch and count, so they must not outlive it.
  const StateFunction stateAt = [&object, &setup, &scratch, &propagations](double t) {
    ++propagations;
    return objectStateAt(object, t, *setup.earth, scratch, Velocity::Model);
  };
  const StateFunction reported = [&object, &setup, &scratch, &propagations](double t) {
    ++propagations;
    return objectStateAt(object, t, *setup.earth, scratch);
  };
  ObjectSearch search;
  // When the state at the end fails, the full search below runs after all, to find where the model
  // stops.
  if (!mayEverBeSeen(object, setup, start, limit)) {
    // One state at the end says whether the model holds over the window.
    const ObjectState last = stateAt(end);
    if (last.status == StateStatus::Ok) {
      search.searchedTo = end;
      search.propagations = propagations;
      return search;
    }
  }
  if (setup.transmitter.kind == GeometryKind::Plane) {
    const SightCone sight = sightConeOf(setup.observerFrame, setup.minimumElevation);
    completePlaneSearch(findPlaneCrossings(stateAt, setup.transmitterFrame, setup.transmitter.plane,
                                           start, end, &sight),
                        reported, object, index, setup, end, search);
  } else {
    // The count goes in by reference and is first read once `findSectorWindows` has returned, so
    // the walk's calls are not booked as peaks.
    completeSectorSearch(findSectorWindows(stateAt, sectorSceneOf(setup), start, end, limit),
                         stateAt, reported, object, index, setup, propagations, search);
  }
  search.propagations = propagations;
  return search;
}

// With `limit` equal to `end`, a sector's window still open at the end is not followed further.
ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end) {
  return searchObject(object, index, setup, start, end, end);
}

}  // namespace korvel::passes
