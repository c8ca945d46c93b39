#include "passes/objects/beam_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvel::passes {

namespace {

double clockwiseSpan(const AzimuthRange& r) {
  double span = std::fmod(r.to - r.from, 360.0);
  if (span <= 0) span += 360;
  return span;
}

// Degrees clockwise from `from` to `azimuth`, in [0, 360).
double offsetFrom(double from, double azimuth) {
  double o = std::fmod(azimuth - from, 360.0);
  if (o < 0) o += 360;
  return o;
}

// The slot (dwell) number of a moment.
long long slotOf(const BeamSteps& s, double t) {
  // A moment on a dwell's edge belongs to the dwell it begins, though the
  // division may land a hair below.
  return static_cast<long long>(std::floor((t - s.phase) / s.dwell + 1e-9));
}

int subSectorOfSlot(const BeamSteps& s, long long slot) {
  const long long n = s.subSectors;
  return static_cast<int>(((slot % n) + n) % n);
}

// The time within [t0, t1] that an azimuth moving linearly from `az0` by
// `turn` degrees spends in [lo, hi] degrees clockwise from `from`.
double timeInside(double t0, double t1, double az0, double turn, double from, double lo,
                  double hi) {
  const double o0 = offsetFrom(from, az0);
  if (turn == 0) {
    const bool in = (o0 >= lo && o0 <= hi) || (o0 + 360 >= lo && o0 + 360 <= hi);
    return in ? t1 - t0 : 0;
  }
  double total = 0;
  // The offset runs over [o0, o0 + turn]; the range repeats every 360.
  for (const double shift : {-360.0, 0.0, 360.0}) {
    const double a = (lo + shift - o0) / turn, b = (hi + shift - o0) / turn;
    const double u0 = std::max(0.0, std::min(a, b)), u1 = std::min(1.0, std::max(a, b));
    if (u1 > u0) total += (u1 - u0) * (t1 - t0);
  }
  return total;
}

// The seconds of [a, b] in which sub-sector `sub` is the one lit: in dwell
// units u from the phase, the measure of u with u mod n in [sub, sub + 1).
double secondsLitOf(const BeamSteps& s, int sub, double a, double b) {
  const double n = s.subSectors;
  const auto measure = [&](double t) {
    const double u = (t - s.phase) / s.dwell;
    const double turns = std::floor(u / n);
    return turns + std::clamp(u - turns * n - sub, 0.0, 1.0);
  };
  return s.dwell * (measure(b) - measure(a));
}

}  // namespace

BeamSteps gravesBeamSteps() {
  BeamSteps s;
  s.sectors = {{90, 135}, {135, 180}, {180, 225}, {225, 270}};
  s.subSectors = 6;
  s.dwell = 0.8;
  s.phase = 0;
  return s;
}

int litSubSector(const BeamSteps& s, double t) { return subSectorOfSlot(s, slotOf(s, t)); }

std::optional<int> subSectorOf(const BeamSteps& s, double azimuth) {
  for (const AzimuthRange& r : s.sectors) {
    const double span = clockwiseSpan(r);
    const double o = offsetFrom(r.from, azimuth);
    if (o <= span) {
      const int k = static_cast<int>(std::floor(o / span * s.subSectors));
      return std::min(k, s.subSectors - 1);
    }
  }
  return std::nullopt;
}

bool litNear(const BeamSteps& s, double azimuth, double t, double halfWidth) {
  const std::optional<int> mine = subSectorOf(s, azimuth);
  if (!mine) return false;
  const long long first = slotOf(s, t - halfWidth), last = slotOf(s, t + halfWidth);
  if (last - first + 1 >= s.subSectors) return true;
  for (long long k = first; k <= last; ++k)
    if (subSectorOfSlot(s, k) == *mine) return true;
  return false;
}

double litSeconds(const BeamSteps& s, const std::vector<double>& times,
                  const std::vector<double>& azimuths, double start, double end) {
  double lit = 0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double p0 = std::max(start, times[i - 1]), p1 = std::min(end, times[i]);
    if (!(p1 > p0)) continue;
    double turn = std::fmod(azimuths[i] - azimuths[i - 1], 360.0);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    const double length = times[i] - times[i - 1];
    const double rate = length > 0 ? turn / length : 0;
    // Within one sub-sector all the piece long (the common case): the time
    // its dwells take, without going through them one by one.
    const double az0 = azimuths[i - 1] + rate * (p0 - times[i - 1]);
    const double az1 = azimuths[i - 1] + rate * (p1 - times[i - 1]);
    const std::optional<int> sub0 = subSectorOf(s, az0), sub1 = subSectorOf(s, az1);
    if (sub0 == sub1 && std::fabs(az1 - az0) < 1 && subSectorOf(s, 0.5 * (az0 + az1)) == sub0) {
      if (sub0) lit += secondsLitOf(s, *sub0, p0, p1);
      continue;
    }
    // Each dwell within the piece lights one sub-sector of every sector.
    for (long long k = slotOf(s, p0);; ++k) {
      const double a = std::max(p0, s.phase + static_cast<double>(k) * s.dwell);
      const double b = std::min(p1, s.phase + static_cast<double>(k + 1) * s.dwell);
      if (a >= p1) break;
      if (!(b > a)) continue;
      const int sub = subSectorOfSlot(s, k);
      const double from = azimuths[i - 1] + rate * (a - times[i - 1]);
      for (const AzimuthRange& r : s.sectors) {
        const double width = clockwiseSpan(r) / s.subSectors;
        lit += timeInside(a, b, from, rate * (b - a), r.from, width * sub, width * (sub + 1));
      }
    }
  }
  return lit;
}

std::string beamStepsText(const BeamSteps& s) {
  char text[64];
  std::string out =
      std::to_string(s.sectors.size()) + (s.sectors.size() == 1 ? " sector" : " sectors");
  for (const AzimuthRange& r : s.sectors) {
    std::snprintf(text, sizeof text, " %g-%g", r.from, r.to);
    out += text;
  }
  std::snprintf(text, sizeof text, ", %d sub-sectors, dwell %g s, phase %.1f", s.subSectors,
                s.dwell, s.phase);
  return out + text;
}

}  // namespace korvel::passes
