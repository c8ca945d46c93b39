// The surfaces that bound an illumination window, measured on one state of
// an object: what the window search steps and refines.
#pragma once

#include <array>
#include <cstddef>

#include "passes/search/sector_windows.h"

namespace korvel::passes {

// Each bound is a signed value that is positive inside: the sine of the
// elevation from the transmitter against the sector's lower and upper edge,
// the distance (km) to the vertical half-planes of the two edge azimuths,
// the sine of the observer's elevation against its cut. Sines and distances
// need no angle function, and each changes sign where its angle does.
enum Bound { ELEVATION_LOW, ELEVATION_HIGH, AZIMUTH_FROM, AZIMUTH_TO, OBSERVER, BOUNDS };

struct BoundSample {
  double t = 0;
  ObjectState object;
  std::array<double, BOUNDS> value{};
  std::array<double, BOUNDS> rate{};  // per second
  // For the step: how far outside (radians, never more than the true
  // angle) and how fast the object moves (radians per second), as seen
  // from the transmitter and from the observer.
  double transmitterOut = 0, transmitterTurn = 0;
  double observerOut = 0, observerTurn = 0;
  bool ok() const { return object.status == StateStatus::Ok; }
};

inline bool onInside(double value) { return value >= 0; }

struct SectorBounds {
  SectorScene scene;
  double span = 360;  // the sector's azimuths, degrees
  Vector3 fromNormal{}, toNormal{};
  std::array<bool, BOUNDS> active{};  // the bounds that can end a window
  double sineFrom = 0, sineTo = 0, sineCut = 0;

  explicit SectorBounds(const SectorScene& s);
  // Fills in the values, rates and step measures of a sample with a state.
  void measure(BoundSample& s) const;
  bool inside(const BoundSample& s) const;
  // The step after a sample: short near the volume, long far from it.
  double stepAfter(const BoundSample& s) const;
  // Whether the object may be inside anywhere between two samples.
  bool stepMayBeInside(const BoundSample& a, const BoundSample& b) const;
};

}  // namespace korvel::passes
