#include "fence/search.h"

#include <cmath>

#include "fence/plot.h"
#include "fence/report.h"
#include "fence/step_rule.h"
#include "textio/pc.h"
#include "textio/text_rules.h"

namespace korvel {

namespace {

bool finite(const LookAngles& a) {
  return std::isfinite(a.azimuth) && std::isfinite(a.elevation) && std::isfinite(a.range);
}

// One Compute call from a site. False when the engine cannot compute the
// satellite (no slot, no valid element set, or a result that is not a number).
bool lookFrom(Pc& pc, SatelliteEngine& engine, const Single latitude, const Single longitude,
              Single satelliteNumber, Single timeOffset, std::string& objectName,
              LookAngles& angles) {
  engine.SiteLatitude = latitude;
  engine.SiteLongitude = longitude;
  const EngineResult r =
      callEngine(pc, engine, EngineOperation::Compute, satelliteNumber, timeOffset, objectName);
  if (!r.computable || !finite(r.angles)) return false;
  objectName = r.objectName;
  angles = r.angles;
  return true;
}

}  // namespace

SearchEnd searchCrossings(Pc& pc, SatelliteEngine& engine, const SearchRun& run,
                          Single& satelliteNumber, Single& timeOffset, Single& searchStep,
                          std::string& objectName) {
  const FenceSite& fence = *run.fenceTransmitter;
  int stepCount = 0;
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
    if (!lookFrom(pc, engine, fence.latitude, fence.longitude, satelliteNumber, timeOffset,
                  objectName, c.fence)) {
      notComputableNotice(pc, satelliteNumber);
      return SearchEnd::NotComputable;
    }
    const StepDecision decision = decideStep(c.fence.azimuth, c.fence.elevation);
    searchStep = decision.nextStep;
    if (decision.counted) ++stepCount;
    if (!decision.beamHit) continue;

    // Beam hit: can the observer see it?
    if (!lookFrom(pc, engine, run.observer->latitude, run.observer->longitude, satelliteNumber,
                  timeOffset, objectName, c.observer)) {
      notComputableNotice(pc, satelliteNumber);
      return SearchEnd::NotComputable;
    }
    if (!observerSees(c.observer.elevation)) continue;

    // Visible crossing: the secondary transmitter's range and both signals.
    if (!lookFrom(pc, engine, run.secondarySite->latitude, run.secondarySite->longitude,
                  satelliteNumber, timeOffset, objectName, c.secondary)) {
      notComputableNotice(pc, satelliteNumber);
      return SearchEnd::NotComputable;
    }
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
