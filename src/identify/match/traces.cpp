/*
 * Turns successive spectrogram frames into drifting lines. Each call of add closes the open traces
 * that have gone silent, groups the new frame's strong bins into runs, and lets each run extend
 * the nearest open trace or begin another; finish closes the rest and hands over the kept ones.
 * Frames must come with rising indexes, because the age of a trace and the rule of one run per
 * trace and frame both compare them.
 */
#include "identify/match/traces.h"

#include <algorithm>
#include <cmath>

namespace korvel::identify {

namespace {

constexpr float CELL_RATIO = 10;   // a bin this far above its floor belongs to a trace
constexpr double PEAK_RATIO = 16;  // and a trace's best bin at least this far
constexpr long MIN_CELLS = 3;
constexpr int JOIN_GAP_BINS = 3;  // bins of one run
constexpr double FOLLOW_HZ = 40;  // from one frame to the next
// A trace last seen in frame 10 is still open in frame 15 and is closed in frame 16.
constexpr std::int64_t MAX_GAP_FRAMES = 5;
constexpr std::size_t MAX_OPEN = 4096;  // bounds the work on a frame full of noise

}  // namespace

TraceFinder::TraceFinder(const SpectrumLayout& layout, const TraceSettings& settings)
    : layout_(layout), settings_(settings) {}

// Keeps the trace only when it passes both limits, then fills its slot with the last open one. A
// caller walking open_ must therefore look at the same index again.
void TraceFinder::close(std::size_t active) {
  Trace& t = open_[active];
  if (t.cells >= MIN_CELLS && t.peakRatio >= PEAK_RATIO) done_.push_back(std::move(t));
  open_[active] = std::move(open_.back());
  open_.pop_back();
}

void TraceFinder::add(const SpectrumFrame& frame) {
  for (std::size_t i = 0; i < open_.size();)
    if (frame.index - open_[i].lastFrame > MAX_GAP_FRAMES)
      close(i);
    else
      ++i;
  // Runs of strong bins in this frame.
  struct Run {
    double centre = 0, weight = 0, peak = 0, sum = 0;
    long cells = 0;
    int last = -100;
  };
  std::vector<Run> runs;
  const int n = layout_.bins();
  for (int b = 0; b < n; ++b) {
    const double f = layout_.frequencyOf(b);
    if (f < settings_.lowHz || f > settings_.highHz) continue;
    if (std::fabs(f - settings_.carrierHz) < settings_.carrierMaskHz) continue;
    if (settings_.centreHz && std::fabs(f - *settings_.centreHz) < settings_.carrierMaskHz)
      continue;
    const auto u = static_cast<std::size_t>(b);
    const float ratio = frame.power[u] / std::max(frame.floor[u], 1e-30F);
    if (ratio < CELL_RATIO) continue;
    // After bin 10, bin 13 still joins the run, while bin 14 starts another.
    if (runs.empty() || b - runs.back().last > JOIN_GAP_BINS) runs.push_back({});
    Run& r = runs.back();
    r.centre += f * ratio;
    r.weight += ratio;
    r.peak = std::max<double>(r.peak, ratio);
    r.sum += ratio;
    ++r.cells;
    r.last = b;
  }
  for (Run& r : runs) {
    // The mean weighted by ratio places the line between bins: 1000 Hz at ratio 10 and 1010 Hz at
    // ratio 30 give 1007.5 Hz.
    const double f = r.centre / r.weight;
    std::size_t best = open_.size();
    double bestDistance = FOLLOW_HZ;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const double d = std::fabs(open_[i].path.back().frequencyHz - f);
      // A trace already extended or begun in this frame is passed over, so two runs of one frame
      // stay two traces.
      if (open_[i].lastFrame < frame.index && d <= bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    if (best == open_.size()) {
      // At the limit a run without a trace is dropped; runs near an open trace are still followed.
      if (open_.size() >= MAX_OPEN) continue;
      Trace t;
      t.firstFrame = frame.index;
      t.start = frame.time;
      open_.push_back(std::move(t));
    }
    Trace& t = open_[best];
    t.lastFrame = frame.index;
    t.end = frame.time;
    t.path.push_back({frame.index, static_cast<float>(f), static_cast<float>(r.peak),
                      static_cast<float>(r.sum), static_cast<int>(r.cells)});
    t.peakRatio = std::max(t.peakRatio, r.peak);
    t.ratioSum += r.sum;
    t.cells += r.cells;
  }
}

std::vector<Trace> TraceFinder::finish() {
  while (!open_.empty()) close(open_.size() - 1);
  std::sort(done_.begin(), done_.end(),
            [](const Trace& a, const Trace& b) { return a.firstFrame < b.firstFrame; });
  return std::move(done_);
}

}  // namespace korvel::identify
