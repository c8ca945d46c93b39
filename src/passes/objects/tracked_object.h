// An object to search: its names, the model that propagates it, and its
// state in the Earth-fixed frame at any moment.
#pragma once

#include <optional>
#include <string>

#include "geo/earth_orientation.h"
#include "geo/geodesy.h"
#include "orbit/element_set.h"
#include "sgp4/sgp4.h"
#include "sgp4/two_line_elements.h"

namespace korvel::passes {

enum class ModelKind {
  Sgp4,    // the two-line element standard
  Korvel,  // the interactive program's own propagation, in double-precision time
  Moon,    // not an orbit of elements: the Moon by its lunar theory
};

const char* modelName(ModelKind model);

struct TrackedObject {
  std::string catalog;  // as in the file
  std::string name;     // empty when the file gives none
  ModelKind model = ModelKind::Korvel;
  sgp4::Model sgp4Model;  // model Sgp4
  ElementSet elements;    // model Korvel
  double epoch = 0;       // the element set's epoch, UTC seconds from 1970
  // The radar cross-section (m^2) from a catalogue of sizes; 0 when not known.
  double radarCrossSection = 0;
};

// The Moon's radar cross-section at metre waves: 0.065 of its disc.
constexpr double MOON_RADAR_CROSS_SECTION = 6.16e11;  // m^2
// The Moon as an object: catalogue "MOON", name "Moon".
TrackedObject moonObject();
bool isMoon(const TrackedObject& object);

// Why an object could not be made: empty on success.
struct MadeObject {
  std::optional<TrackedObject> object;
  std::string problem;
};

// A two-line set propagated by `model`.
MadeObject objectOfTwoLine(const sgp4::TwoLineElements& set, ModelKind model);
// A set of the program's own element file (always model Korvel).
MadeObject objectOfElementSet(const ElementSet& set, const std::string& catalog,
                              const std::string& name);
// The program's own element set of a two-line set.
ElementSet elementSetOfTwoLine(const sgp4::TwoLineElements& set);

enum class StateStatus {
  Ok,
  Decayed,  // the orbit has reached the Earth
  Failed,   // the model cannot give a state
};

struct ObjectState {
  StateStatus status = StateStatus::Ok;
  EarthFixedState state;  // when Ok
};

// The state at a moment (UTC seconds from 1970), the Earth turned by the
// built-in Earth orientation table. Pure: safe from any thread.
ObjectState objectStateAt(const TrackedObject& object, double unixSeconds);

// What one search of one object keeps between its calls of the model, so
// that a resonant deep-space orbit is integrated on from the last moment
// instead of from the epoch each time. The states are the same as without.
struct PropagationScratch {
  sgp4::ResonanceCache resonance;
};

// Where a deep-space object's velocity comes from. The deep-space theory's
// own velocity is not the rate of its positions (they part by metres per
// second near the epoch, far more for old sets); the echo's Doppler is that
// of the positions, whose events are printed, so the rate is what is
// reported. The search for the events steers by the cheaper model velocity.
enum class Velocity {
  PositionsRate,  // two more propagations for a deep-space object
  Model,
};
ObjectState objectStateAt(const TrackedObject& object, double unixSeconds,
                          const EarthOrientation& earth, PropagationScratch& scratch,
                          Velocity velocityFrom = Velocity::PositionsRate);
// True when the two velocities differ: a deep-space object of the model
// Sgp4. For any other the states are the same.
bool positionsRateDiffers(const TrackedObject& object);

}  // namespace korvel::passes
