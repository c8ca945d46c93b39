#include "passes/search/window_lit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace korvel::passes {

namespace {

// The beam steps' lit time: the azimuth sampled every few degrees it
// turns, summed over pieces of about half a degree taken as turning evenly.
constexpr double AZIMUTH_SAMPLE = 4;      // degrees
constexpr double PIECE_TURN = 0.5;        // degrees
constexpr double MIN_AZIMUTH_STEP = 0.5;  // seconds
constexpr double MAX_AZIMUTH_STEP = 600;  // seconds

// Whether the cubic between two azimuths (degrees, unwrapped) with their
// rates, h seconds apart, stays in the sub-sector of both ends: both ends
// in the same one and the cubic monotone (its end rates of the chord's
// sign and at most three times it), turning less than the narrowest
// sub-sector (degrees).
bool stillInOneSubSector(const BeamSteps& steps, double narrowest, double az0, double rate0,
                         double az1, double rate1, double h) {
  const double chord = (az1 - az0) / h;
  if (!(chord != 0) || std::fabs(az1 - az0) >= narrowest) return false;
  const double a = rate0 / chord, b = rate1 / chord;
  if (!(a >= 0 && a <= 3 && b >= 0 && b <= 3)) return false;
  return subSectorOf(steps, az0) == subSectorOf(steps, az1);
}

// The azimuths along a window with each run of points in one sub-sector
// made a single piece: its first point, then the run's last azimuth from
// the first moment to the last (after a piece of no length). The lit time
// of a sub-sector needs no path within it, so the sum is the same.
void coalesceSubSectors(const BeamSteps& steps, std::vector<double>& times,
                        std::vector<double>& azimuths) {
  const std::size_t n = times.size();
  std::vector<std::optional<int>> subs(n);
  for (std::size_t i = 0; i < n; ++i) subs[i] = subSectorOf(steps, azimuths[i]);
  std::vector<double> t, az;
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first;
    while (last + 1 < n && subs[last + 1] == subs[first]) ++last;
    t.push_back(times[first]);
    az.push_back(azimuths[first]);
    if (last > first) {
      t.insert(t.end(), {times[first], times[last]});
      az.insert(az.end(), {azimuths[last], azimuths[last]});
    }
    first = last + 1;
  }
  times = std::move(t);
  azimuths = std::move(az);
}

// The seconds of a window in which the beam lights the object: its
// azimuth from the transmitter and the azimuth's rate sampled about every
// few degrees it turns, between the samples a cubic through both (so the
// pieces summed turn about half a degree each).
}  // namespace

double windowLitSeconds(const StateFunction& stateAt, const SearchSetup& setup,
                        const BeamSteps& steps, const StateAt& from, const StateAt& to) {
  const SiteFrame& site = setup.transmitterFrame;
  const double start = from.t, end = to.t;
  double narrowest = 360;
  for (const AzimuthRange& r : steps.sectors) {
    double span = std::fmod(r.to - r.from, 360.0);
    if (span <= 0) span += 360;
    narrowest = std::min(narrowest, span / steps.subSectors);
  }
  std::vector<double> times, azimuths;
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
    if (first) {
      times.push_back(t);
      azimuths.push_back(az);
    } else {
      // The azimuth on from the last sample, unwrapped.
      az = lastAz + std::remainder(az - lastAz, 360.0);
      const double h = t - lastT;
      const double turn =
          std::max({std::fabs(az - lastAz), std::fabs(lastRate) * h, std::fabs(rate) * h});
      if (stillInOneSubSector(steps, narrowest, lastAz, lastRate, az, rate, h)) {
        // The lit time of one sub-sector needs no path within it: the
        // piece at the end's azimuth throughout (after a piece of no length).
        times.push_back(lastT);
        azimuths.push_back(az);
        times.push_back(t);
        azimuths.push_back(az);
        lastT = t;
        lastAz = az;
        lastRate = rate;
        if (t >= end) break;
        t = std::min(end, t + std::clamp(AZIMUTH_SAMPLE / std::max(std::fabs(rate), 1e-9),
                                         MIN_AZIMUTH_STEP, MAX_AZIMUTH_STEP));
        continue;
      }
      const int pieces = std::clamp(static_cast<int>(std::ceil(turn / PIECE_TURN)), 1, 64);
      for (int k = 1; k <= pieces; ++k) {
        const double u = static_cast<double>(k) / pieces;
        const double h00 = (1 + 2 * u) * (1 - u) * (1 - u), h10 = u * (1 - u) * (1 - u);
        const double h01 = u * u * (3 - 2 * u), h11 = u * u * (u - 1);
        times.push_back(lastT + u * h);
        azimuths.push_back(h00 * lastAz + h10 * h * lastRate + h01 * az + h11 * h * rate);
      }
    }
    lastT = t;
    lastAz = az;
    lastRate = rate;
    if (t >= end) break;
    t = std::min(end, t + std::clamp(AZIMUTH_SAMPLE / std::max(std::fabs(rate), 1e-9),
                                     MIN_AZIMUTH_STEP, MAX_AZIMUTH_STEP));
  }
  coalesceSubSectors(steps, times, azimuths);
  return litSeconds(steps, times, azimuths, start, end);
}

}  // namespace korvel::passes
