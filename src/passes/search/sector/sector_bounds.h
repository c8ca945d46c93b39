// The surfaces that bound an illumination window, measured on one state of
// an object, and how far the window search may step from it.
#pragma once

#include <array>
#include <cstddef>

#include "passes/search/sector/sector_windows.h"

namespace korvel::passes {

// Each bound is a signed distance (km) that is positive inside: to the cone
// of the sector's lower and of its upper elevation about the transmitter's
// vertical, to the vertical half-planes of the two edge azimuths, to the
// cone of the observer's cut. A cone's is the height above the site's
// horizon less the sine of its elevation times the range: it changes sign
// where the elevation crosses the cone's, needs no angle function, and its
// second derivative is bounded by the object's acceleration and speed.
enum Bound { ELEVATION_LOW, ELEVATION_HIGH, AZIMUTH_FROM, AZIMUTH_TO, OBSERVER, BOUNDS };

struct BoundSample {
  double t = 0;
  ObjectState object;
  std::array<double, BOUNDS> value{};
  std::array<double, BOUNDS> rate{};  // km/s
  bool ok() const { return object.status == StateStatus::Ok; }
};

inline bool onInside(double value) { return value >= 0; }

// The first moment a positive distance `size`, approaching zero at most at
// `fall` (negative: moving away) with its approach speeding up at most at
// `pull` (negative: slowing down), can reach zero; infinite when never.
double firstZero(double size, double fall, double pull);

// A step from a sample. Proven: within it no bound changes sign more than
// once, or one bound provably keeps the object outside throughout
// (`outside`); otherwise the shortest step, with no proof.
struct SectorStep {
  double seconds = 0;
  bool proven = false;
  bool outside = false;
};

struct SectorBounds {
  SectorScene scene;
  double span = 360;  // the sector's azimuths, degrees
  Vector3 fromNormal{}, toNormal{};
  std::array<bool, BOUNDS> active{};  // the bounds that can end a window
  double sineFrom = 0, sineTo = 0, sineCut = 0;
  double transmitterRadius = 0, observerRadius = 0;  // km from the Earth's centre
  // The sites' positions along each bound's direction (km): the cones'
  // vertical, the planes' normal.
  std::array<double, BOUNDS> offset{};

  explicit SectorBounds(const SectorScene& s);
  // Fills in the values and rates of a sample with a state.
  void measure(BoundSample& s) const;
  bool inside(const BoundSample& s) const;
  // Inside, from the sides of the bounds alone (true: on the inside).
  bool insideOf(const std::array<bool, BOUNDS>& sides) const;
  // False when, in a step in which no bound changes sign more than once,
  // one keeps the object outside from a to b.
  bool mayBeInside(const BoundSample& a, const BoundSample& b) const;
  // The longest step after a sample that a bound on the object's speed and
  // acceleration proves, where longer than `floor` (a step proven
  // otherwise; none shorter is tried); the tries begin at `hint`.
  SectorStep stepAfter(const BoundSample& s, double floor = 0, double hint = 60) const;
};

}  // namespace korvel::passes
