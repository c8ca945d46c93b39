#include "fence/search.h"

#include <optional>

#include "fence/end_notices.h"
#include "fence/plot.h"
#include "fence/report.h"
#include "fence/signal.h"
#include "fence/step_rule.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

// The element set a satellite number names, or none.
const ElementSet* elementSetOf(const SatelliteEngine& engine, Single satelliteNumber) {
  const int slot = slotOf(satelliteNumber);
  return slot < 0 ? nullptr : &engine.table.slots[static_cast<std::size_t>(slot)];
}

// The object of one satellite's search: its element set and the time of the
// present moment on the set's epoch-year scale, read once when its search
// starts (the seconds the search itself takes do not matter to the test of
// an orbit that has reached the Earth, which is made at every step).
struct SearchedObject {
  const ElementSet* set = nullptr;
  Double presentDay = 0;
};

SearchedObject searchedObject(Pc& pc, const SatelliteEngine& engine, Single satelliteNumber,
                              Single utcOffset) {
  SearchedObject object;
  object.set = elementSetOf(engine, satelliteNumber);
  if (object.set) object.presentDay = dayOfEpochYear(pc.clock, object.set->epochYear, utcOffset, 0);
  return object;
}

bool hasDecayed(const SearchedObject& object, Single timeOffset) {
  return object.set &&
         orbitHasReachedEarth(*object.set, object.presentDay + static_cast<Double>(timeOffset));
}

}  // namespace

SearchEnd runSearch(Pc& pc, SatelliteEngine& engine, const SearchRun& run, Single& satelliteNumber,
                    Single& timeOffset, Single& searchStep, std::string& objectName) {
  const FenceSite& fence = *run.fenceTransmitter;
  const Single utcOffset = run.observer->utcOffset;
  int stepCount = 0;
  // Whether the engine has computed the present satellite in its search: a
  // failure after that means the orbit ran out, not a bad set.
  bool computed = false;
  SearchedObject object = searchedObject(pc, engine, satelliteNumber, utcOffset);

  // One Compute call from a site at the present time offset; the end it
  // makes when the engine cannot compute the satellite. A set that could be
  // computed before in this search has run out of orbit.
  auto lookFrom = [&](const auto& site, LookAngles& angles) -> std::optional<SearchEnd> {
    const EngineResult r =
        callEngine(pc, engine, EngineOperation::Compute, satelliteNumber, timeOffset, objectName,
                   EngineSite{site.latitude, site.longitude, utcOffset});
    if (!r.computable) return computed ? SearchEnd::NoLongerComputable : SearchEnd::NotComputable;
    // The slot's name, taken once: the table does not change while it is
    // searched.
    if (!computed) objectName = r.objectName;
    computed = true;
    angles = r.angles;
    return std::nullopt;
  };
  // Next mode: the next satellite is searched from the present moment
  // again; satellite 2 is never searched in this mode.
  auto nextSatellite = [&] {
    stepCount = 0;
    timeOffset = 0;
    satelliteNumber = satelliteNumber + 1;
    if (satelliteNumber == 2) satelliteNumber = 3;
    if (satelliteNumber > static_cast<Single>(engine.table.count)) stepCount = END_OF_LIST;
    object = searchedObject(pc, engine, satelliteNumber, utcOffset);
    computed = false;
  };
  // An object whose search can go no further: in Next mode one line in the
  // table and the next satellite; otherwise the end of the run.
  auto stopObject = [&](SearchEnd end) {
    if (run.mode != OutputMode::Next) return true;
    printLine(TextSink::of(pc), searchStopText(end, objectName));
    nextSatellite();
    return false;
  };

  for (;;) {
    const Single before = timeOffset;
    timeOffset = timeOffset + searchStep;
    const std::string key = pollKey(pc);
    if (!key.empty() && capitalise(key) == "Q") return SearchEnd::QuitKey;
    if (stepCount > STEP_LIMIT)
      return stepCount == END_OF_LIST ? SearchEnd::EndOfList : SearchEnd::StepLimit;
    // The step is below the resolution of the time offset: every further
    // iteration would compute the same moment.
    if (timeOffset == before) {
      if (object.set) objectName = object.set->name;
      return SearchEnd::Stalled;
    }
    if (hasDecayed(object, timeOffset)) {
      objectName = object.set->name;
      if (stopObject(SearchEnd::Decayed)) return SearchEnd::Decayed;
      continue;
    }

    Crossing c;
    std::optional<SearchEnd> failure = lookFrom(fence, c.fence);
    if (!failure) {
      const StepDecision decision = decideStep(c.fence.azimuth, c.fence.elevation);
      searchStep = decision.nextStep;
      if (decision.counted) ++stepCount;
      if (!decision.beamHit) continue;
      // Beam hit: can the observer see it?
      failure = lookFrom(*run.observer, c.observer);
      if (!failure && !observerSees(c.observer.elevation)) continue;
      // Visible crossing: the secondary transmitter's range and both signals.
      if (!failure) failure = lookFrom(*run.secondarySite, c.secondary);
    }
    if (failure) {
      if (*failure == SearchEnd::NotComputable || stopObject(*failure)) return *failure;
      continue;
    }

    c.objectName = objectName;
    c.timeOffset = timeOffset;
    c.signalFence = signalDb(c.fence.range, c.observer.range);
    c.signalSecondary = signalDb(c.secondary.range, c.observer.range);

    if (run.mode == OutputMode::Plot) {
      plotCrossingMarks(pc, c);
    } else {
      writeReportRow(pc, run.mode, run.report, c);
    }
    stepCount = 0;
    if (run.mode == OutputMode::Next) nextSatellite();
  }
}

SearchEnd searchCrossings(Pc& pc, SatelliteEngine& engine, const SearchRun& run,
                          Single& satelliteNumber, Single& timeOffset, Single& searchStep,
                          std::string& objectName) {
  const SearchEnd end =
      runSearch(pc, engine, run, satelliteNumber, timeOffset, searchStep, objectName);
  if (run.beforeNotice) run.beforeNotice(end);
  endOfSearchNotice(pc, end, satelliteNumber, objectName);
  return end;
}

}  // namespace korvel
