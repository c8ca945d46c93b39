#include "identify/match/matcher.h"

#include <algorithm>
#include <cmath>

namespace korvel::identify {

namespace {

constexpr double HEARD_RATIO = 1.25;      // mean power along the curve over the floor
constexpr double HEARD_COVERAGE = 0.3;    // share of the window's seconds showing the trace
constexpr int HEARD_BLOCKS = 2;           // and at least this many blocks: one ping is no echo
constexpr double GOOD_BLOCK_RATIO = 1.5;  // a block showing the trace
constexpr double IN_BAND_SHARE = 0.3;     // of the window's frames inside the band
// The share of a window that shows the trace is counted in blocks of two
// seconds: a beam stepping through its sub-sectors lights an echo a dwell
// at a time, and a block still holds one dwell in two or three.
constexpr double BLOCK_SECONDS = 2;
constexpr int MIN_BLOCK_FRAMES = 5;
constexpr long MIN_FRAMES = 8;
// Slips whose excess over the floor is within this share of the best one fit
// as well.
constexpr double NEAR_BEST = 0.03;

}  // namespace

void Matcher::Cell::close() {
  if (blockCount >= MIN_BLOCK_FRAMES) {
    ++blocks;
    if (blockSum / blockCount >= GOOD_BLOCK_RATIO) ++good;
  }
  blockSum = 0;
  blockCount = 0;
}

Matcher::Matcher(const std::vector<PredictedWindow>& windows, const SpectrumLayout& layout,
                 const MatchSettings& settings)
    : windows_(windows), layout_(layout), settings_(settings) {
  timeSlips_ = 2 * static_cast<int>(std::lround(settings.maxTimeSlip / settings.timeSlipStep)) + 1;
  freqSlips_ = 2 * settings.freqSlipBins + 1;
  cells_.resize(windows.size());
  framesInRecording_.assign(windows.size(), 0);
  scores_.resize(windows.size());
  // The three bins summed stay clear of the carrier's line.
  const double clear = settings.carrierMaskHz + 1.5 * layout.binHz;
  masked_.resize(static_cast<std::size_t>(std::max(layout.bins(), 0)));
  for (int b = 0; b < layout.bins(); ++b)
    masked_[static_cast<std::size_t>(b)] =
        std::fabs(layout.frequencyOf(b) - settings.carrierHz) < clear ||
        (settings.centreHz && std::fabs(layout.frequencyOf(b) - *settings.centreHz) < clear);
}

void Matcher::add(const SpectrumFrame& frame) {
  const double t = frame.time;
  while (nextWindow_ < windows_.size() &&
         windows_[nextWindow_].start - settings_.maxTimeSlip <= t) {
    cells_[nextWindow_].resize(static_cast<std::size_t>(timeSlips_ * freqSlips_));
    active_.push_back(nextWindow_++);
  }
  const int bins = layout_.bins();
  const int half = timeSlips_ / 2;
  for (std::size_t a = 0; a < active_.size();) {
    const std::size_t wi = active_[a];
    const PredictedWindow& w = windows_[wi];
    if (w.end + settings_.maxTimeSlip < t) {
      // Scored now, its cells freed: the memory follows the windows open.
      scores_[wi] = scoreOf(wi);
      std::vector<Cell>().swap(cells_[wi]);
      active_[a] = active_.back();
      active_.pop_back();
      continue;
    }
    ++a;
    if (t >= w.start && t <= w.end) ++framesInRecording_[wi];
    for (int s = 0; s < timeSlips_; ++s) {
      const double slip = (s - half) * settings_.timeSlipStep;
      const double tp = t - slip;
      if (tp < w.start || tp > w.end) continue;
      const double f = settings_.carrierHz + w.dopplerAt(tp);
      if (f < settings_.lowHz || f > settings_.highHz) continue;
      if (std::fabs(f - settings_.carrierHz) < settings_.carrierMaskHz) continue;
      const auto centre = static_cast<int>(std::lround(layout_.binOf(f)));
      const auto block = static_cast<std::int64_t>(std::floor((tp - w.start) / BLOCK_SECONDS));
      for (int j = 0; j < freqSlips_; ++j) {
        const int b = centre + j - settings_.freqSlipBins;
        if (b < 1 || b + 1 >= bins) continue;
        const auto u = static_cast<std::size_t>(b);
        if (masked_[u]) continue;
        // The bin and half of each neighbour: a line between two bins still
        // counts, and the best slip is the one centred on it.
        const double ratio =
            (0.5 * frame.power[u - 1] + frame.power[u] + 0.5 * frame.power[u + 1]) /
            (2.0 * std::max(frame.floor[u], 1e-30F));
        Cell& c = cells_[wi][static_cast<std::size_t>(s * freqSlips_ + j)];
        if (block != c.block) {
          c.close();
          c.block = block;
        }
        c.sum += ratio;
        ++c.count;
        c.blockSum += ratio;
        ++c.blockCount;
      }
    }
  }
}

std::vector<WindowScore> Matcher::scores() const {
  std::vector<WindowScore> out = scores_;
  for (const std::size_t wi : active_) out[wi] = scoreOf(wi);
  return out;
}

WindowScore Matcher::scoreOf(std::size_t wi) const {
  WindowScore score;
  const int half = timeSlips_ / 2;
  const std::vector<Cell>& cells = cells_[wi];
  if (cells.empty()) return score;
  std::vector<Cell> closed = cells;
  for (Cell& c : closed) c.close();
  const Cell& centre = closed[static_cast<std::size_t>(half * freqSlips_ + settings_.freqSlipBins)];
  score.inBand =
      centre.count >= MIN_FRAMES && static_cast<double>(centre.count) >=
                                        IN_BAND_SHARE * static_cast<double>(framesInRecording_[wi]);
  double bestRatio = 0;
  for (const Cell& c : closed)
    if (c.count >= MIN_FRAMES)
      bestRatio = std::max(bestRatio, c.sum / static_cast<double>(c.count));
  // Of the slips that do about as well (a curve that hardly drifts fits
  // at any time slip), the smallest.
  int best = -1;
  double bestSlip = 0;
  for (int k = 0; k < static_cast<int>(closed.size()); ++k) {
    const Cell& c = closed[static_cast<std::size_t>(k)];
    if (c.count < MIN_FRAMES ||
        c.sum / static_cast<double>(c.count) < bestRatio - NEAR_BEST * (bestRatio - 1))
      continue;
    const double slip =
        std::abs(k / freqSlips_ - half) * settings_.timeSlipStep / settings_.maxTimeSlip +
        std::abs(k % freqSlips_ - settings_.freqSlipBins) / static_cast<double>(freqSlips_);
    if (best < 0 || slip < bestSlip) {
      best = k;
      bestSlip = slip;
    }
  }
  if (best < 0) return score;
  const Cell& c = closed[static_cast<std::size_t>(best)];
  score.ratio = c.sum / static_cast<double>(c.count);
  bestRatio = score.ratio;
  score.snrDb = 10 * std::log10(std::max(bestRatio - 1, 1e-3));
  score.coverage = c.blocks > 0 ? static_cast<double>(c.good) / c.blocks : 0;
  score.timeOffset = (best / freqSlips_ - half) * settings_.timeSlipStep;
  score.freqOffsetHz = (best % freqSlips_ - settings_.freqSlipBins) * layout_.binHz;
  score.heard = score.inBand && bestRatio >= HEARD_RATIO && score.coverage >= HEARD_COVERAGE &&
                c.good >= HEARD_BLOCKS;
  return score;
}

}  // namespace korvel::identify
