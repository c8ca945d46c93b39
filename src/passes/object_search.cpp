/*
 * Finds where an object crosses the transmitter's beams and keeps the crossings the observer can
 * see. makeSearchSetup prepares the site frames once for many searches; searchObject passes the
 * object's motion to findPlaneCrossings, then adds look, signal and Doppler to each crossing above
 * the observer's cut.
 */
#include "passes/object_search.h"

#include <cmath>

#include "fence/signal.h"

namespace korvel::passes {

SearchSetup makeSearchSetup(const Transmitter& transmitter, const GeodeticSite& observer,
                            double minimumElevation) {
  return {transmitter, siteFrameOf(transmitter.site), siteFrameOf(observer), minimumElevation};
}

// The path length is the sum of both ranges, so their rates add; a shrinking path raises the
// frequency. At 100 MHz with rates of -3 and -2 km/s the shift is about +1668 Hz.
double bistaticDoppler(double frequencyHz, double transmitterRangeRate, double receiverRangeRate) {
  return -frequencyHz * (transmitterRangeRate + receiverRangeRate) / SPEED_OF_LIGHT;
}

ObjectSearch searchObject(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
                          double start, double end) {
  // Local to the call and captured by reference, so stateAt must not outlive this function.
  PropagationScratch scratch;
  const StateFunction stateAt = [&object, &scratch](double t) {
    return objectStateAt(object, t, scratch);
  };
  const PlaneSearch plane =
      findPlaneCrossings(stateAt, setup.transmitterFrame, setup.transmitter.plane, start, end);
  ObjectSearch search;
  // Copied even when no crossing is visible, so the caller still learns how and when the search
  // ended.
  search.end = plane.end;
  search.endTime = plane.endTime;
  for (const PlaneCrossing& c : plane.crossings) {
    const Look observer = lookFrom(setup.observerFrame, c.state);
    // Written as a negation so that a NaN elevation is dropped too, along with one exactly at the
    // cut.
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
  return search;
}

}  // namespace korvel::passes
