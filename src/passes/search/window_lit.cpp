#include "passes/search/window_lit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace korvel::passes {

namespace {

// The azimuth is sampled with its rate about every few degrees it turns;
// between two samples it is the cubic through both.
constexpr double AZIMUTH_SAMPLE = 4;      // degrees
constexpr double MIN_AZIMUTH_STEP = 0.5;  // seconds
constexpr double MAX_AZIMUTH_STEP = 600;  // seconds

// The azimuths, in [0, 360), at which the sub-sector of an object changes:
// each sector's edges and the edges between its sub-sectors.
std::vector<double> subSectorEdges(const BeamSteps& steps) {
  std::vector<double> edges;
  for (const AzimuthRange& r : steps.sectors) {
    double span = std::fmod(r.to - r.from, 360.0);
    if (span <= 0) span += 360;
    for (int k = 0; k <= steps.subSectors; ++k) {
      double edge = std::fmod(r.from + span * k / steps.subSectors, 360.0);
      if (edge < 0) edge += 360;
      edges.push_back(edge);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

// The azimuth (degrees, unwrapped) between two samples h seconds apart, as
// the cubic through both with their rates, in u = 0 .. 1 of the interval.
struct AzimuthCubic {
  double c0, c1, c2, c3;

  AzimuthCubic(double az0, double rate0, double az1, double rate1, double h)
      : c0(az0),
        c1(h * rate0),
        c2(3 * (az1 - az0) - h * (2 * rate0 + rate1)),
        c3(2 * (az0 - az1) + h * (rate0 + rate1)) {}
  double at(double u) const { return c0 + u * (c1 + u * (c2 + u * c3)); }

  // The moments within (0, 1) at which the azimuth turns back, in order.
  std::vector<double> turningPoints() const {
    const double a = 3 * c3, b = 2 * c2, c = c1;
    std::vector<double> roots;
    if (std::fabs(a) <= 1e-12 * (std::fabs(b) + std::fabs(c))) {
      if (b != 0) roots.push_back(-c / b);
    } else {
      const double disc = b * b - 4 * a * c;
      if (disc > 0) {
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        roots.push_back(q / a);
        if (q != 0) roots.push_back(c / q);
      }
    }
    std::vector<double> inside;
    for (const double u : roots)
      if (u > 0 && u < 1) inside.push_back(u);
    std::sort(inside.begin(), inside.end());
    return inside;
  }

  // The u in [lo, hi], over which the cubic is monotone, at which it is
  // `azimuth` (between its values at the two ends), by bisection.
  double crossing(double lo, double hi, double azimuth) const {
    const bool rising = at(hi) > at(lo);
    for (int i = 0; i < 48; ++i) {
      const double mid = 0.5 * (lo + hi);
      ((at(mid) < azimuth) == rising ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
};

// The path along a window that litSeconds is given: each run of the object
// in one sub-sector (or outside every sector) one piece at an azimuth of
// the run, joined to the next by a piece of no length. The lit time of a
// run needs no path within it, only its ends.
struct SubSectorRuns {
  const BeamSteps& steps;
  std::vector<double> times, azimuths;
  std::optional<int> last;

  // The object from t0 to t1 at `azimuth`'s sub-sector.
  void add(double t0, double t1, double azimuth) {
    const std::optional<int> sub = subSectorOf(steps, azimuth);
    if (!times.empty() && sub == last) {
      times.back() = t1;
      return;
    }
    times.insert(times.end(), {t0, t1});
    azimuths.insert(azimuths.end(), {azimuth, azimuth});
    last = sub;
  }
};

// The runs between two samples, t0 and t1, with the object's sub-sector
// changing where the cubic crosses an edge: each monotone part of it
// crosses the edges between its end values once each.
void addInterval(const std::vector<double>& edges, double t0, double t1, const AzimuthCubic& cubic,
                 SubSectorRuns& runs) {
  std::vector<double> cuts{0};
  std::vector<double> parts = cubic.turningPoints();
  parts.insert(parts.begin(), 0);
  parts.push_back(1);
  for (std::size_t p = 1; p < parts.size(); ++p) {
    const double lo = parts[p - 1], hi = parts[p];
    const double a = cubic.at(lo), b = cubic.at(hi);
    const double low = std::min(a, b), high = std::max(a, b);
    for (const double edge : edges) {
      for (double turns = std::ceil((low - edge) / 360); edge + 360 * turns < high; ++turns) {
        const double azimuth = edge + 360 * turns;
        if (azimuth > low) cuts.push_back(cubic.crossing(lo, hi, azimuth));
      }
    }
    cuts.push_back(hi);
  }
  std::sort(cuts.begin(), cuts.end());
  const double h = t1 - t0;
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    if (!(cuts[k] > cuts[k - 1])) continue;
    const double from = t0 + cuts[k - 1] * h, to = k + 1 == cuts.size() ? t1 : t0 + cuts[k] * h;
    runs.add(from, to, cubic.at(0.5 * (cuts[k - 1] + cuts[k])));
  }
}

}  // namespace

double windowLitSeconds(const StateFunction& stateAt, const SearchSetup& setup,
                        const BeamSteps& steps, const StateAt& from, const StateAt& to) {
  const SiteFrame& site = setup.transmitterFrame;
  const double start = from.t, end = to.t;
  const std::vector<double> edges = subSectorEdges(steps);
  SubSectorRuns runs{steps, {}, {}, std::nullopt};
  double t = start, lastT = 0, lastAz = 0, lastRate = 0;
  for (bool first = true;; first = false) {
    // The window's ends are known.
    const ObjectState s = t == start ? ObjectState{StateStatus::Ok, from.state}
                          : t == end ? ObjectState{StateStatus::Ok, to.state}
                                     : stateAt(t);
    if (s.status != StateStatus::Ok) break;
    const Vector3 r = s.state.position - site.position;
    const double e = dot(r, site.east), n = dot(r, site.north);
    const double rate =
        toDegrees((n * dot(s.state.velocity, site.east) - e * dot(s.state.velocity, site.north)) /
                  std::max(e * e + n * n, 1e-9));  // degrees per second
    double az = toDegrees(std::atan2(e, n));
    if (!first) {
      // The azimuth on from the last sample, unwrapped.
      az = lastAz + std::remainder(az - lastAz, 360.0);
      const double h = t - lastT;
      // The step was planned from the last sample's rate; where the rate
      // grew within it (a low orbit rising, one near the zenith), the turn
      // is far more than planned and the cubic too far off: half the step.
      if (h > 2 * MIN_AZIMUTH_STEP &&
          (std::max(std::fabs(az - lastAz), std::fabs(rate) * h) > 2 * AZIMUTH_SAMPLE ||
           std::fabs(rate - lastRate) * h > 0.25 * AZIMUTH_SAMPLE)) {
        t = lastT + 0.5 * h;
        continue;
      }
      addInterval(edges, lastT, t, AzimuthCubic(lastAz, lastRate, az, rate, h), runs);
    }
    lastT = t;
    lastAz = az;
    lastRate = rate;
    if (t >= end) break;
    t = std::min(end, t + std::clamp(AZIMUTH_SAMPLE / std::max(std::fabs(rate), 1e-9),
                                     MIN_AZIMUTH_STEP, MAX_AZIMUTH_STEP));
  }
  return litSeconds(steps, runs.times, runs.azimuths, start, end);
}

}  // namespace korvel::passes
