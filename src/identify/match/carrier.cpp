/*
 * Finds a steady line in two stages: addCarrierFrame gathers per-bin sums over the frames, then
 * findCarrier picks the strongest bin that is steady enough and refines its frequency from the two
 * neighbours. The first frame sizes the sums, so later frames must have the same number of bins.
 */
#include "identify/match/carrier.h"

#include <algorithm>
#include <cmath>

namespace korvel::identify {

namespace {

constexpr float STEADY_RATIO = 4;     // power over the floor, about 6 dB
constexpr double STEADY_SHARE = 0.6;  // of the frames

}  // namespace

void addCarrierFrame(CarrierSearch& search, const SpectrumFrame& frame) {
  const std::size_t n = frame.power.size();
  if (search.ratioSum.empty()) {
    search.ratioSum.assign(n, 0);
    search.powerSum.assign(n, 0);
    search.steady.assign(n, 0);
  }
  for (std::size_t b = 0; b < n; ++b) {
    const float ratio = frame.power[b] / std::max(frame.floor[b], 1e-30F);
    search.ratioSum[b] += ratio;
    search.powerSum[b] += frame.power[b];
    if (ratio > STEADY_RATIO) ++search.steady[b];
  }
  ++search.frames;
}

Carrier findCarrier(const CarrierSearch& search, const SpectrumLayout& layout, double searchHz,
                    double lowHz, double highHz, std::optional<double> notHz) {
  Carrier c;
  if (search.frames == 0) return c;
  const int n = static_cast<int>(search.ratioSum.size());
  int best = -1;
  // The end bins are left out because the refinement reads a neighbour on both sides.
  for (int b = 1; b + 1 < n; ++b) {
    const double f = layout.frequencyOf(b);
    if (std::fabs(f) > searchHz || f < lowHz || f > highHz) continue;
    if (notHz && std::fabs(f - *notHz) < CARRIER_CLEAR_HZ) continue;
    const int steady = search.steady[static_cast<std::size_t>(b)];
    if (steady < STEADY_SHARE * static_cast<double>(search.frames)) continue;
    if (best < 0 || search.ratioSum[static_cast<std::size_t>(b)] >
                        search.ratioSum[static_cast<std::size_t>(best)])
      best = b;
  }
  if (best < 0) return c;
  const auto at = [&](int b) {
    return std::log(std::max(search.powerSum[static_cast<std::size_t>(b)], 1e-30));
  };
  const double a = at(best - 1), m = at(best), z = at(best + 1);
  const double bend = a - 2 * m + z;
  // The vertex of a parabola through the three log powers. Values 1, 3, 2 bend by -3 and shift the
  // peak by 0.5 * (1 - 2) / -3 = 0.17 bin upwards; a flat or hollow shape keeps the bin's centre.
  const double shift = bend < 0 ? std::clamp(0.5 * (a - z) / bend, -0.5, 0.5) : 0.0;
  c.found = true;
  c.offsetHz = layout.frequencyOf(best) + shift * layout.binHz;
  const double ratio =
      search.ratioSum[static_cast<std::size_t>(best)] / static_cast<double>(search.frames);
  // The noise's own share is 1, so a mean ratio of 11 gives 10 dB.
  c.snrDb = 10 * std::log10(std::max(ratio - 1, 1e-3));
  return c;
}

}  // namespace korvel::identify
