#include "passes/search/sector_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel::passes {

namespace {

// While the object is near or in the volume, a step moves it by at most this
// angle as seen from either site: short against the time it spends crossing
// the sector's edges, so that no bound turns more than once in a step.
constexpr double NEAR_ANGLE = 0.06;  // radians, about 3.4 degrees
// Far from the volume a step covers this part of the angle still to go.
constexpr double FAR_FRACTION = 0.5;
// At most a twenty-fourth of a turn about the Earth's centre, as seen from
// the turning Earth, in a step (as the plane search).
constexpr double TURN_STEP = 2 * std::numbers::pi / 24;
constexpr double MIN_STEP = 0.5;  // seconds
constexpr double MAX_STEP = 600;  // seconds

// The sine of the elevation from a site, its rate, and the object's angular
// rate seen from there.
struct View {
  double sine = 0, rate = 0, turn = 0;
  double range = 0;
};

View viewFrom(const SiteFrame& site, const EarthFixedState& s) {
  const Vector3 d = s.position - site.position;
  const Vector3& v = s.velocity;
  View view;
  const double squared = dot(d, d);
  view.range = std::sqrt(squared);
  if (!(view.range > 0)) return view;
  const double up = dot(d, site.up);
  const double rangeRate = dot(d, v) / view.range;
  view.sine = up / view.range;
  view.rate = (dot(v, site.up) - view.sine * rangeRate) / view.range;
  view.turn = norm(cross(d, v)) / squared;
  return view;
}

// Whether bound k may reach zero or above between two samples: the rate
// turns once at most in a step, so the bound moves by at most the larger
// end rate times the time.
bool mayHold(std::size_t k, const BoundSample& a, const BoundSample& b) {
  if (onInside(a.value[k]) || onInside(b.value[k])) return true;
  if (!(a.rate[k] > 0 && b.rate[k] < 0)) return false;
  const double reach = std::max(std::fabs(a.rate[k]), std::fabs(b.rate[k])) * (b.t - a.t);
  return -(a.value[k] + b.value[k]) <= reach;
}

}  // namespace

SectorBounds::SectorBounds(const SectorScene& s) : scene(s) {
  span = azimuthSpan(s.sector);
  // The side clockwise of the first azimuth, and the side anticlockwise of
  // the last one.
  fromNormal = horizontalDirection(s.transmitter, s.sector.azimuthFrom + 90);
  toNormal = horizontalDirection(s.transmitter, s.sector.azimuthTo - 90);
  active = {true, true, span < 360, span < 360 && span != 180, true};
  sineFrom = std::sin(toRadians(s.sector.elevationFrom));
  sineTo = std::sin(toRadians(s.sector.elevationTo));
  sineCut = std::sin(toRadians(s.minimumElevation));
}

void SectorBounds::measure(BoundSample& s) const {
  const EarthFixedState& state = s.object.state;
  const View tx = viewFrom(scene.transmitter, state);
  const View obs = viewFrom(scene.observer, state);
  const Vector3 d = state.position - scene.transmitter.position;
  s.value = {tx.sine - sineFrom, sineTo - tx.sine, dot(fromNormal, d), dot(toNormal, d),
             obs.sine - sineCut};
  s.rate = {tx.rate, -tx.rate, dot(fromNormal, state.velocity), dot(toNormal, state.velocity),
            obs.rate};
  // An angle is never less than the difference of its sines, nor than the
  // distance to a plane through the site over the range.
  double out = std::max({0.0, -s.value[ELEVATION_LOW], -s.value[ELEVATION_HIGH]});
  if (span < 360 && tx.range > 0) {
    const double from = -s.value[AZIMUTH_FROM] / tx.range;
    const double to = -s.value[AZIMUTH_TO] / tx.range;
    out = std::max(out, span <= 180 ? std::max(from, to) : std::min(from, to));
  }
  s.transmitterOut = out;
  s.transmitterTurn = tx.turn;
  s.observerOut = std::max(0.0, -s.value[OBSERVER]);
  s.observerTurn = obs.turn;
}

bool SectorBounds::inside(const BoundSample& s) const {
  const auto& v = s.value;
  bool azimuth = true;
  if (span < 360) {
    azimuth = span <= 180 ? onInside(v[AZIMUTH_FROM]) && onInside(v[AZIMUTH_TO])
                          : onInside(v[AZIMUTH_FROM]) || onInside(v[AZIMUTH_TO]);
  }
  return onInside(v[ELEVATION_LOW]) && onInside(v[ELEVATION_HIGH]) && azimuth && v[OBSERVER] > 0;
}

double SectorBounds::stepAfter(const BoundSample& s) const {
  const auto time = [](double angle, double rate) { return rate > 0 ? angle / rate : MAX_STEP; };
  const double nearStep =
      std::min(time(NEAR_ANGLE, s.transmitterTurn), time(NEAR_ANGLE, s.observerTurn));
  const double skip = std::max(time(FAR_FRACTION * s.transmitterOut, s.transmitterTurn),
                               time(FAR_FRACTION * s.observerOut, s.observerTurn));
  const EarthFixedState& state = s.object.state;
  const Vector3& r = state.position;
  const double turnRate = norm(cross(r, state.velocity)) / dot(r, r);
  const double longest = turnRate > 0 ? std::min(MAX_STEP, TURN_STEP / turnRate) : MAX_STEP;
  return std::clamp(std::max(nearStep, skip), MIN_STEP, std::max(longest, MIN_STEP));
}

bool SectorBounds::stepMayBeInside(const BoundSample& a, const BoundSample& b) const {
  if (!mayHold(ELEVATION_LOW, a, b) || !mayHold(ELEVATION_HIGH, a, b)) return false;
  if (!mayHold(OBSERVER, a, b)) return false;
  if (span >= 360) return true;
  const bool from = mayHold(AZIMUTH_FROM, a, b), to = mayHold(AZIMUTH_TO, a, b);
  return span <= 180 ? from && to : from || to;
}

}  // namespace korvel::passes
