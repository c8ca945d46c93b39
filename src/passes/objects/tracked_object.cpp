/*
 * Makes objects out of element sets or for the Moon, and gives their Earth-fixed state at a
 * moment. Both forms of objectStateAt go through stateWith, which picks the model: the Moon's
 * theory, the Korvel model or SGP4. The Korvel path turns positions into the Earth-fixed frame
 * first and differences them there, while the SGP4 path turns a position and velocity together at
 * the end. What cannot be made comes back as a problem text, and what cannot be propagated as a
 * status, with no state to be read.
 */
#include "passes/objects/tracked_object.h"

#include <cmath>
#include <utility>

#include "geo/calendar.h"
#include "geo/earth_frame.h"
#include "geo/moon.h"
#include "orbit/propagation.h"
#include "sgp4/wgs72.h"

namespace korvel::passes {

namespace {

// Half the interval of the central difference that gives the Korvel
// model's velocity: long against the single-precision noise of its
// positions (metres), short against the curvature of the orbit.
constexpr double VELOCITY_HALF_STEP = 8;  // seconds

const char* statusText(sgp4::Status status) {
  switch (status) {
    case sgp4::Status::Ok:
      return "ok";
    case sgp4::Status::MeanEccentricity:
      return "mean eccentricity out of range";
    case sgp4::Status::MeanMotion:
      return "mean motion not positive";
    case sgp4::Status::PerturbedEccentricity:
      return "perturbed eccentricity out of range";
    case sgp4::Status::SemiLatusRectum:
      return "semi-latus rectum below zero";
    case sgp4::Status::Decayed:
      return "decayed";
    case sgp4::Status::TimeOutOfRange:
      return "time out of range";
  }
  return "cannot be propagated";
}

// The Korvel model's time scale: days of the epoch year, 1.0 = 1 January 0h.
double dayOfEpochYear(const ElementSet& set, double unixSeconds) {
  // Day 1.0 is the start of the year, hence the 1 added below: 36 hours after 1 January 0h is day
  // 2.5. The count runs on without a break past the year's end and falls below 1 before its start,
  // so moments outside the epoch year need no special case.
  const double yearStart = unixSecondsOfYearDay(static_cast<int>(set.epochYear), 1.0);
  return (unixSeconds - yearStart) / SECONDS_PER_DAY + 1;
}

std::optional<Vector3> korvelPosition(const ElementSet& set, double unixSeconds,
                                      const EarthOrientation& earth) {
  const std::optional<InertialPosition> p =
      propagateSatellite(set, dayOfEpochYear(set, unixSeconds));
  if (!p) return std::nullopt;
  return earthFixedPosition({p->x, p->y, p->z}, unixSeconds, earth);
}

ObjectState korvelState(const ElementSet& set, double unixSeconds, const EarthOrientation& earth) {
  const std::optional<Vector3> here = korvelPosition(set, unixSeconds, earth);
  // Each position is turned with the Earth at its own moment, so their difference already holds
  // the Earth's rotation and needs no further correction.
  const std::optional<Vector3> before =
      korvelPosition(set, unixSeconds - VELOCITY_HALF_STEP, earth);
  const std::optional<Vector3> after = korvelPosition(set, unixSeconds + VELOCITY_HALF_STEP, earth);
  // One missing position of the three fails the state, even if the model can give the middle one,
  // as there would be no velocity.
  if (!here || !before || !after) return {StateStatus::Failed, {}};
  // This path has no decay status to pass on, so an object counts as decayed when the middle
  // position is below the Earth's radius.
  if (norm(*here) < sgp4::EARTH_RADIUS_KM) return {StateStatus::Decayed, {}};
  ObjectState s;
  s.state.position = *here;
  s.state.velocity = (1 / (2 * VELOCITY_HALF_STEP)) * (*after - *before);
  return s;
}

// Half the interval over which a deep-space object's velocity is taken from
// its positions: short against the curvature of its orbit (an error of a
// few micrometres per second), long against their rounding.
constexpr double DEEP_SPACE_HALF_STEP = 0.5;  // seconds

sgp4::PropagationResult propagated(const sgp4::Model& model, double minutes,
                                   sgp4::ResonanceCache* cache) {
  // Without a cache each call stands alone; with one, successive calls share it.
  return cache ? sgp4::propagate(model, minutes, *cache) : sgp4::propagate(model, minutes);
}

ObjectState sgp4State(const sgp4::Model& model, double minutes, double unixSeconds,
                      const EarthOrientation& earth, sgp4::ResonanceCache* cache,
                      Velocity velocityFrom) {
  const sgp4::PropagationResult r = propagated(model, minutes, cache);
  // Decay is told apart before the general test, which would otherwise report it as a failure.
  if (r.status == sgp4::Status::Decayed) return {StateStatus::Decayed, {}};
  if (r.status != sgp4::Status::Ok) return {StateStatus::Failed, {}};
  Vector3 velocity = r.state.velocity;
  // The rate of the positions, where it is asked for (see Velocity).
  if (velocityFrom == Velocity::PositionsRate && sgp4::isDeepSpace(model)) {
    // The model counts in minutes, so the half step of 0.5 s becomes 1/120 minute here, while the
    // division below stays in seconds to give a rate per second.
    const double h = DEEP_SPACE_HALF_STEP / 60;
    const sgp4::PropagationResult before = propagated(model, minutes - h, cache);
    const sgp4::PropagationResult after = propagated(model, minutes + h, cache);
    // If either neighbour cannot be propagated, the model's own velocity stays and the state is
    // still Ok, since the position at the moment itself is good.
    if (before.status == sgp4::Status::Ok && after.status == sgp4::Status::Ok)
      velocity = (1 / (2 * DEEP_SPACE_HALF_STEP)) * (after.state.position - before.state.position);
  }
  return {StateStatus::Ok, earthFixedState(r.state.position, velocity, unixSeconds, earth)};
}

}  // namespace

const char* modelName(ModelKind model) {
  switch (model) {
    case ModelKind::Sgp4:
      return "sgp4";
    case ModelKind::Korvel:
      return "korvel";
    case ModelKind::Moon:
      return "erfa";
  }
  return "";
}

TrackedObject moonObject() {
  TrackedObject moon;
  moon.catalog = "MOON";
  moon.name = "Moon";
  moon.model = ModelKind::Moon;
  moon.radarCrossSection = MOON_RADAR_CROSS_SECTION;
  return moon;
}

bool isMoon(const TrackedObject& object) { return object.model == ModelKind::Moon; }

ElementSet elementSetOfTwoLine(const sgp4::TwoLineElements& set) {
  ElementSet e;
  // The name is made exactly five characters long, cut or filled with blanks: "ISS" gets two
  // blanks behind it.
  e.name = set.name.substr(0, 5);
  e.name.resize(5, ' ');
  e.catalogNumber = set.catalog;
  e.epochYear = static_cast<Single>(set.epochYear);
  e.epochDay = set.epochDay;
  e.elementSetNumber = std::to_string(set.elementSetNumber);
  e.inclination = static_cast<Single>(set.inclination);
  e.rightAscension = static_cast<Single>(set.rightAscension);
  e.eccentricity = static_cast<Single>(set.eccentricity);
  e.argumentOfPerigee = static_cast<Single>(set.argumentOfPerigee);
  e.meanAnomaly = static_cast<Single>(set.meanAnomaly);
  e.meanMotion = set.meanMotion;
  e.decayRate = set.meanMotionDot;  // both are half the rate of the mean motion
  e.epochRevolution = static_cast<Single>(set.revolutionNumber);
  return e;
}

MadeObject objectOfElementSet(const ElementSet& set, const std::string& catalog,
                              const std::string& name) {
  MadeObject made;
  TrackedObject o;
  o.catalog = catalog;
  o.name = name;
  o.model = ModelKind::Korvel;
  o.elements = set;
  // The year is tested before it is cast to int below, because casting a NaN or a value too large
  // for int is undefined. On a bad epoch only the problem is set and the object stays empty.
  if (!std::isfinite(set.epochYear) || set.epochYear < 1 || set.epochYear > 9999 ||
      !std::isfinite(set.epochDay)) {
    made.problem = "epoch out of range";
    return made;
  }
  o.epoch = unixSecondsOfYearDay(static_cast<int>(set.epochYear), set.epochDay);
  made.object = std::move(o);
  return made;
}

MadeObject objectOfTwoLine(const sgp4::TwoLineElements& set, ModelKind model) {
  // This way skips sgp4::initialise, so a set that SGP4 refuses can still become a Korvel object;
  // only its epoch is checked. Any kind other than Korvel is made as Sgp4.
  if (model == ModelKind::Korvel)
    return objectOfElementSet(elementSetOfTwoLine(set), set.catalog, set.name);
  sgp4::Initialised init = sgp4::initialise(set);
  if (init.status != sgp4::Status::Ok) return {std::nullopt, statusText(init.status)};
  TrackedObject o;
  o.catalog = set.catalog;
  o.name = set.name;
  o.model = ModelKind::Sgp4;
  o.sgp4Model = std::move(init.model);
  // Kept alongside the model, though stateWith propagates an Sgp4 object from sgp4Model alone.
  o.elements = elementSetOfTwoLine(set);
  o.epoch = unixSecondsOfYearDay(set.epochYear, set.epochDay);
  return {std::move(o), {}};
}

namespace {

ObjectState stateWith(const TrackedObject& object, double unixSeconds,
                      const EarthOrientation& earth, sgp4::ResonanceCache* cache,
                      Velocity velocityFrom = Velocity::PositionsRate) {
  // The Moon has neither elements nor an SGP4 model, so it must be dealt with before the paths
  // that read them.
  if (object.model == ModelKind::Moon)
    return {StateStatus::Ok, moonEarthFixedState(unixSeconds, earth)};
  if (object.model == ModelKind::Korvel) return korvelState(object.elements, unixSeconds, earth);
  // SGP4 takes minutes from the epoch, negative before it: 5400 s after the epoch is 90. The
  // object's epoch must therefore stay that of the set its model was initialised from.
  return sgp4State(object.sgp4Model, (unixSeconds - object.epoch) / 60, unixSeconds, earth, cache,
                   velocityFrom);
}

}  // namespace

bool positionsRateDiffers(const TrackedObject& object) {
  // This is the condition under which sgp4State differences positions, so the two have to change
  // together.
  return object.model == ModelKind::Sgp4 && sgp4::isDeepSpace(object.sgp4Model);
}

ObjectState objectStateAt(const TrackedObject& object, double unixSeconds) {
  // With no cache nothing is carried from one call to the next, and the velocity is the rate of
  // the positions by stateWith's default.
  return stateWith(object, unixSeconds, *builtInEarthOrientation(), nullptr);
}

ObjectState objectStateAt(const TrackedObject& object, double unixSeconds,
                          const EarthOrientation& earth, PropagationScratch& scratch,
                          Velocity velocityFrom) {
  // The scratch is handed on to be changed by the call, so keep one for each object's search and
  // do not share it between threads running at once.
  return stateWith(object, unixSeconds, earth, &scratch.resonance, velocityFrom);
}

}  // namespace korvel::passes
