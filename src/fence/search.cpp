#include "fence/search.h"

#include "fence/plot.h"
#include "fence/report.h"
#include "fence/step_rule.h"
#include "textio/pc.h"
#include "textio/text_rules.h"

namespace korvel {

SearchEnd searchCrossings(Pc& pc, SatelliteEngine& engine, const SearchRun& run,
                          Single& satelliteNumber, Single& timeOffset, Single& searchStep,
                          std::string& objectName) {
  const FenceSite& fence = *run.fenceTransmitter;
  int stepCount = 0;
  // One Compute call from a site at the present time offset. False, after
  // the notice, when the engine cannot compute the satellite.
  auto lookFrom = [&](Single latitude, Single longitude, LookAngles& angles) {
    engine.SiteLatitude = latitude;
    engine.SiteLongitude = longitude;
    const EngineResult r =
        callEngine(pc, engine, EngineOperation::Compute, satelliteNumber, timeOffset, objectName);
    if (!r.computable) {
      notComputableNotice(pc, satelliteNumber);
      return false;
    }
    objectName = r.objectName;
    angles = r.angles;
    return true;
  };
  for (;;) {
    timeOffset = timeOffset + searchStep;
    engine.SiteLatitude = fence.latitude;
    engine.SiteLongitude = fence.longitude;
    if (capitalise(pollKey(pc)) == "Q") return SearchEnd::QuitKey;
    if (stepCount > STEP_LIMIT) {
      noVisibilityNotice(pc, stepCount, objectName);
      return stepCount == END_OF_LIST ? SearchEnd::EndOfList : SearchEnd::StepLimit;
    }

    Crossing c;
    if (!lookFrom(fence.latitude, fence.longitude, c.fence)) return SearchEnd::NotComputable;
    const StepDecision decision = decideStep(c.fence.azimuth, c.fence.elevation);
    searchStep = decision.nextStep;
    if (decision.counted) ++stepCount;
    if (!decision.beamHit) continue;

    // Beam hit: can the observer see it?
    if (!lookFrom(run.observer->latitude, run.observer->longitude, c.observer))
      return SearchEnd::NotComputable;
    if (!observerSees(c.observer.elevation)) continue;

    // Visible crossing: the secondary transmitter's range and both signals.
    if (!lookFrom(run.secondarySite->latitude, run.secondarySite->longitude, c.secondary))
      return SearchEnd::NotComputable;
    c.objectName = objectName;
    c.timeOffset = timeOffset;
    c.signalFence = signalDb(c.fence.range, c.observer.range);
    c.signalSecondary = signalDb(c.secondary.range, c.observer.range);

    if (run.mode == OutputMode::Plot) {
      plotCrossingMarks(pc, c.observer.azimuth, c.observer.elevation, c.fence.elevation,
                        c.signalFence, c.signalSecondary, objectName, run.elevationScale);
    } else {
      writeReportRow(pc, run.mode, run.report, c);
    }
    stepCount = 0;

    if (run.mode == OutputMode::Next) {
      // The next satellite is searched from the present moment again;
      // satellite 2 is never searched in this mode.
      timeOffset = 0;
      satelliteNumber = satelliteNumber + 1;
      if (satelliteNumber == 2) satelliteNumber = 3;
      if (satelliteNumber > engine.table.count) stepCount = END_OF_LIST;
    }
  }
}

}  // namespace korvel
