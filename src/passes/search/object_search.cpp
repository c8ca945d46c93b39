#include "passes/search/object_search.h"

#include <cmath>

#include "fence/signal.h"
#include "passes/search/sector_windows.h"
#include "passes/search/window_peak.h"

namespace korvel::passes {

namespace {

void searchPlane(const StateFunction& stateAt, std::size_t index, const SearchSetup& setup,
                 double start, double end, ObjectSearch& search) {
  const PlaneSearch plane =
      findPlaneCrossings(stateAt, setup.transmitterFrame, setup.transmitter.plane, start, end);
  search.end = plane.end;
  search.endTime = plane.endTime;
  search.searchedTo = plane.end == ObjectSearchEnd::WindowEnd ? end : plane.endTime;
  for (const PlaneCrossing& c : plane.crossings) {
    const Look observer = lookFrom(setup.observerFrame, c.state);
    if (!(observer.elevation > setup.minimumElevation)) continue;
    PassCrossing p;
    p.time = c.time;
    p.object = index;
    p.beam = c.beam;
    p.fromTransmitter = c.fromTransmitter;
    p.fromObserver = observer;
    p.signalDb =
        signalDb(static_cast<Single>(c.fromTransmitter.range), static_cast<Single>(observer.range));
    p.dopplerHz = std::lround(bistaticDoppler(setup.transmitter.frequencyHz,
                                              c.fromTransmitter.rangeRate, observer.rangeRate));
    search.crossings.push_back(p);
  }
}

void searchSector(const StateFunction& stateAt, std::size_t index, const SearchSetup& setup,
                  double start, double end, double limit, ObjectSearch& search) {
  const SectorScene scene{setup.transmitterFrame, setup.transmitter.sector, setup.observerFrame,
                          setup.minimumElevation};
  const SectorSearch sector = findSectorWindows(stateAt, scene, start, end, limit);
  search.end = sector.end;
  search.endTime = sector.endTime;
  search.searchedTo = sector.searchedTo;
  for (const SectorWindow& w : sector.windows) {
    const std::optional<double> peak =
        windowPeak(stateAt, setup.transmitterFrame, setup.observerFrame, w.start, w.end);
    const ObjectState first = stateAt(w.start);
    const ObjectState last = stateAt(w.end);
    if (!peak) continue;
    const ObjectState top = stateAt(*peak);
    if (first.status != StateStatus::Ok || last.status != StateStatus::Ok ||
        top.status != StateStatus::Ok)
      continue;
    const BeamMoment atPeak = beamMoment(setup, top.state);
    IlluminationWindow window;
    window.start = w.start;
    window.peak = *peak;
    window.end = w.end;
    window.object = index;
    window.fromTransmitter = atPeak.fromTransmitter;
    window.fromObserver = atPeak.fromObserver;
    window.signalDb = atPeak.signalDb;
    window.dopplerStartHz = beamMoment(setup, first.state).dopplerHz;
    window.dopplerPeakHz = atPeak.dopplerHz;
    window.dopplerEndHz = beamMoment(setup, last.state).dopplerHz;
    search.windows.push_back(window);
  }
}

}  // namespace

SearchSetup makeSearchSetup(const Transmitter& transmitter, const GeodeticSite& observer,
                            double minimumElevation) {
  return {transmitter, siteFrameOf(transmitter.site), siteFrameOf(observer), minimumElevation};
}

double bistaticDoppler(double frequencyHz, double transmitterRangeRate, double receiverRangeRate) {
  return -frequencyHz * (transmitterRangeRate + receiverRangeRate) / SPEED_OF_LIGHT;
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

ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end, double limit) {
  PropagationScratch scratch;
  const StateFunction stateAt = [&object, &scratch](double t) {
    return objectStateAt(object, t, scratch);
  };
  ObjectSearch search;
  if (setup.transmitter.kind == GeometryKind::Plane) {
    searchPlane(stateAt, index, setup, start, end, search);
  } else {
    searchSector(stateAt, index, setup, start, end, limit, search);
  }
  return search;
}

ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end) {
  return searchObject(object, index, setup, start, end, end);
}

}  // namespace korvel::passes
