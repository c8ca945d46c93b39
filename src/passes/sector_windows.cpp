#include "passes/sector_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace korvel::passes {

namespace {

// The surfaces that bound a window, each as a signed value that is positive
// inside: the sine of the elevation from the transmitter against the
// sector's lower and upper edge, the distance (km) to the vertical
// half-planes of the two edge azimuths, the sine of the observer's
// elevation against its cut. Sines and distances need no angle function,
// and each changes sign where its angle does.
enum Bound { ELEVATION_LOW, ELEVATION_HIGH, AZIMUTH_FROM, AZIMUTH_TO, OBSERVER, BOUNDS };

// While the object is near or in the volume, a step moves it by at most this
// angle as seen from either site: short against the time it spends crossing
// the sector's edges, so that no bound turns more than once in a step.
constexpr double NEAR_ANGLE = 0.06;  // radians, about 3.4 degrees
// Far from the volume a step covers this part of the angle still to go.
constexpr double FAR_FRACTION = 0.5;
// At most a twenty-fourth of a turn about the Earth's centre, as seen from
// the turning Earth, in a step (as the plane search).
constexpr double TURN_STEP = 2 * std::numbers::pi / 24;
constexpr double MIN_STEP = 0.5;          // seconds
constexpr double MAX_STEP = 600;          // seconds
constexpr double ROOT_TOLERANCE = 0.01;   // seconds
constexpr double END_TOLERANCE = 1;       // seconds, for the moment a model gives up
constexpr int MAX_ITERATIONS = 100;

struct Sample {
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

bool positive(double v) { return v >= 0; }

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

struct Finder {
  const StateFunction& stateAt;
  const SectorScene& scene;
  double span = 360;
  Vector3 fromNormal{}, toNormal{};
  std::array<bool, BOUNDS> active{};
  double sineFrom = 0, sineTo = 0, sineCut = 0;

  explicit Finder(const StateFunction& f, const SectorScene& s) : stateAt(f), scene(s) {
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

  void bounds(Sample& s) const {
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

  Sample sample(double t) const {
    Sample s;
    s.t = t;
    s.object = stateAt(t);
    if (s.ok()) bounds(s);
    return s;
  }

  bool azimuthInside(const std::array<double, BOUNDS>& v) const {
    if (span >= 360) return true;
    if (span <= 180) return positive(v[AZIMUTH_FROM]) && positive(v[AZIMUTH_TO]);
    return positive(v[AZIMUTH_FROM]) || positive(v[AZIMUTH_TO]);
  }

  bool inside(const Sample& s) const {
    return positive(s.value[ELEVATION_LOW]) && positive(s.value[ELEVATION_HIGH]) &&
           azimuthInside(s.value) && s.value[OBSERVER] > 0;
  }

  double stepAfter(const Sample& s) const {
    const auto time = [](double angle, double rate) {
      return rate > 0 ? angle / rate : MAX_STEP;
    };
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

  // Whether bound i may reach zero or above between two samples: the rate
  // turns once at most in a step, so the bound moves by at most the larger
  // end rate times the time.
  static bool mayHold(int i, const Sample& a, const Sample& b) {
    const auto k = static_cast<std::size_t>(i);
    if (positive(a.value[k]) || positive(b.value[k])) return true;
    if (!(a.rate[k] > 0 && b.rate[k] < 0)) return false;
    const double reach = std::max(std::fabs(a.rate[k]), std::fabs(b.rate[k])) * (b.t - a.t);
    return -(a.value[k] + b.value[k]) <= reach;
  }

  bool stepMayBeInside(const Sample& a, const Sample& b) const {
    if (!mayHold(ELEVATION_LOW, a, b) || !mayHold(ELEVATION_HIGH, a, b)) return false;
    if (!mayHold(OBSERVER, a, b)) return false;
    if (span >= 360) return true;
    const bool from = mayHold(AZIMUTH_FROM, a, b), to = mayHold(AZIMUTH_TO, a, b);
    return span <= 180 ? from && to : from || to;
  }

  // The moment bound k changes sign between lo and hi: Newton's method on
  // its value with its rate, kept inside the bracket. The first moment known
  // on hi's side.
  Sample refineRoot(std::size_t k, Sample lo, Sample hi) const {
    const bool loSide = positive(lo.value[k]);
    double t = lo.t - lo.value[k] * (hi.t - lo.t) / (hi.value[k] - lo.value[k]);
    for (int i = 0; i < MAX_ITERATIONS && hi.t - lo.t > ROOT_TOLERANCE; ++i) {
      if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
      const Sample s = sample(t);
      if (!s.ok()) break;
      if (positive(s.value[k]) == loSide) {
        lo = s;
      } else {
        hi = s;
      }
      // Aim a little past the Newton estimate, so that the next sample
      // closes the bracket from the other side.
      const double newton = s.rate[k] != 0 ? s.t - s.value[k] / s.rate[k] : NAN;
      const double nudge = 0.4 * ROOT_TOLERANCE * (newton > s.t ? 1 : -1);
      t = newton + nudge;
    }
    return hi;
  }

  // Two samples on one side of bound k with the bound turning back toward
  // zero between them: the sample past zero between the two roots, if the
  // turn reaches it.
  std::optional<Sample> grazingSplit(std::size_t k, Sample lo, Sample hi) const {
    const bool side = positive(lo.value[k]);
    double loRate = lo.rate[k], hiRate = hi.rate[k];  // Illinois-scaled copies
    int kept = 0;                                     // which end the last step kept
    for (int i = 0; i < MAX_ITERATIONS; ++i) {
      const double reach = std::max(std::fabs(lo.rate[k]), std::fabs(hi.rate[k])) * (hi.t - lo.t);
      if (std::fabs(lo.value[k]) + std::fabs(hi.value[k]) > reach) return std::nullopt;
      if (hi.t - lo.t < ROOT_TOLERANCE) return std::nullopt;
      double t = lo.t - loRate * (hi.t - lo.t) / (hiRate - loRate);
      if (!(t > lo.t && t < hi.t)) t = 0.5 * (lo.t + hi.t);
      const Sample s = sample(t);
      if (!s.ok()) return std::nullopt;
      if (positive(s.value[k]) != side) return s;
      if ((s.rate[k] > 0) == (lo.rate[k] > 0)) {
        lo = s;
        loRate = s.rate[k];
        if (kept == -1) hiRate /= 2;
        kept = -1;
      } else {
        hi = s;
        hiRate = s.rate[k];
        if (kept == 1) loRate /= 2;
        kept = 1;
      }
    }
    return std::nullopt;
  }

  // The moments in (a, b) at which some bound changes sign.
  std::vector<double> rootsIn(const Sample& a, const Sample& b) const {
    std::vector<double> roots;
    for (std::size_t k = 0; k < BOUNDS; ++k) {
      if (!active[k]) continue;
      const bool sideA = positive(a.value[k]);
      if (sideA != positive(b.value[k])) {
        roots.push_back(refineRoot(k, a, b).t);
        continue;
      }
      const bool turnsBack = sideA ? (a.rate[k] < 0 && b.rate[k] > 0)
                                   : (a.rate[k] > 0 && b.rate[k] < 0);
      if (!turnsBack) continue;
      if (const std::optional<Sample> split = grazingSplit(k, a, b)) {
        roots.push_back(refineRoot(k, a, *split).t);
        roots.push_back(refineRoot(k, *split, b).t);
      }
    }
    std::sort(roots.begin(), roots.end());
    return roots;
  }
};

// The windows as they are opened and closed along the search.
struct WindowTrack {
  std::vector<SectorWindow>& windows;
  bool open = false;
  double openedAt = 0;

  void mark(double t, bool inside) {
    if (inside && !open) {
      open = true;
      openedAt = t;
    } else if (!inside && open) {
      open = false;
      if (t > openedAt) windows.push_back({openedAt, t});
    }
  }
};

SearchEnd endOf(StateStatus status) {
  return status == StateStatus::Decayed ? SearchEnd::Decayed : SearchEnd::Failed;
}

}  // namespace

bool illuminated(const SectorScene& scene, const EarthFixedState& object) {
  const StateFunction none;
  const Finder finder(none, scene);
  Sample s;
  s.object = {StateStatus::Ok, object};
  finder.bounds(s);
  return finder.inside(s);
}

SectorSearch findSectorWindows(const StateFunction& stateAt, const SectorScene& scene,
                               double start, double end, double limit) {
  SectorSearch search;
  const Finder finder(stateAt, scene);
  WindowTrack track{search.windows};
  search.searchedTo = start;

  Sample a = finder.sample(start);
  if (!a.ok()) {
    search.end = endOf(a.object.status);
    search.endTime = start;
    return search;
  }
  track.mark(start, finder.inside(a));
  // Marks the status from a moment on; false (and the search stops there)
  // when a window would open, or has closed, after `end`.
  const auto mark = [&](double t, bool inside) {
    if (t > end && inside != track.open) {
      if (!inside) track.mark(t, false);
      search.searchedTo = t;
      return false;
    }
    track.mark(t, inside);
    return true;
  };
  const auto markSample = [&](double t, const Sample& s) {
    return !s.ok() || mark(t, finder.inside(s));
  };

  // The step from a to b: the inside status between the moments where a
  // bound changes sign.
  const auto searchStep = [&](const Sample& from, const Sample& to) {
    if (!finder.stepMayBeInside(from, to)) return mark(from.t, false);
    double previous = from.t;
    for (const double root : finder.rootsIn(from, to)) {
      if (root <= previous || root >= to.t) continue;
      if (!markSample(previous, finder.sample(0.5 * (previous + root)))) return false;
      if (!markSample(root, finder.sample(root))) return false;
      previous = root;
    }
    if (previous > from.t) return markSample(previous, finder.sample(0.5 * (previous + to.t)));
    return mark(from.t, finder.inside(from));
  };

  while (true) {
    const double until = track.open ? limit : end;
    if (!(a.t < until)) break;
    const Sample b = finder.sample(std::min(a.t + finder.stepAfter(a), until));
    if (!b.ok()) {
      // The model gave up within the step: find the moment to a second and
      // search up to the last state it gave.
      Sample good = a;
      double bad = b.t;
      StateStatus why = b.object.status;
      while (bad - good.t > END_TOLERANCE) {
        const Sample m = finder.sample(0.5 * (good.t + bad));
        if (m.ok()) {
          good = m;
        } else {
          bad = m.t;
          why = m.object.status;
        }
      }
      if (searchStep(a, good)) {
        track.mark(good.t, false);
        search.searchedTo = good.t;
      }
      search.end = endOf(why);
      search.endTime = bad;
      return search;
    }
    if (!searchStep(a, b) || !markSample(b.t, b)) return search;
    a = b;
  }
  track.mark(a.t, false);
  search.searchedTo = a.t;
  return search;
}

}  // namespace korvel::passes
