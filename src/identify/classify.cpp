/*
 * Turns scored predictions and detected traces into one list of rows ordered by start time.
 * Predicted windows are handled first: each one that overlaps the recording and lies in band
 * becomes a row, heard or missed. The traces then lose every point that a heard window explains,
 * and what remains is split at gaps, filtered, rejoined where it plainly continues, and labelled
 * by duration and drift. Windows and scores are parallel lists: scores[i] must belong to
 * windows[i].
 */
#include "identify/classify.h"

#include <algorithm>
#include <cmath>

namespace korvel::identify {

namespace {

constexpr double EXPLAINED_HZ = 30;  // a trace's point this near a heard curve is its echo
constexpr long MIN_PART_CELLS = 3;
constexpr double MIN_PART_PEAK = 16;
constexpr std::int64_t MAX_PART_GAP = 5;  // frames
constexpr double JOIN_SECONDS = 15;
constexpr double JOIN_HZ = 80;
constexpr double STEADY_SECONDS = 10;  // a line this long that does not drift is a carrier
constexpr double STEADY_SPAN_BINS = 3;

// The point's time is moved back by the window's offset, because the Doppler curve runs in
// predicted time. With a carrier at 100 Hz, Doppler 500 and offset 10, the curve lies at 610 Hz: a
// point at 635 is explained, one at 645 is not. The curve is followed for one second beyond each
// end of the window.
bool nearHeardCurve(const TracePoint& p, const std::vector<PredictedWindow>& windows,
                    const std::vector<WindowScore>& scores, double carrierHz,
                    const SpectrumLayout& layout) {
  const double time = layout.timeOf(p.frame);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (!scores[i].heard) continue;
    const double tp = time - scores[i].timeOffset;
    if (tp < windows[i].start - 1 || tp > windows[i].end + 1) continue;
    const double f = carrierHz + windows[i].dopplerAt(tp) + scores[i].freqOffsetHz;
    if (std::fabs(p.frequencyHz - f) <= EXPLAINED_HZ) return true;
  }
  return false;
}

// Both end frames count, hence the + 1: frames 10 to 19 last ten hops.
double secondsOf(const Trace& t, const SpectrumLayout& layout) {
  return static_cast<double>(t.lastFrame - t.firstFrame + 1) * static_cast<double>(layout.hop) /
         layout.rate;
}

// A long trace cut where it crossed the carrier or a heard echo's line is
// one trace again: a part that goes on within a few seconds, near where the
// one before left off.
std::vector<Trace> joined(std::vector<Trace> parts, const SpectrumLayout& layout) {
  // Needs the parts in order of their start, since the inner loop stops at the first one that
  // begins too late. Absorbed parts are marked so that they do not come out a second time.
  std::vector<Trace> out;
  std::vector<bool> used(parts.size(), false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (used[i]) continue;
    Trace t = std::move(parts[i]);
    // A part shorter than METEOR_SECONDS neither absorbs others nor is absorbed, so brief echoes
    // stay separate. The trace's end moves with each join, so a chain of parts can span far more
    // than JOIN_SECONDS.
    for (std::size_t j = i + 1; j < parts.size() && secondsOf(t, layout) >= METEOR_SECONDS; ++j) {
      const Trace& next = parts[j];
      if (used[j] || next.start < t.end - 1) continue;
      if (next.start - t.end > JOIN_SECONDS) break;
      if (secondsOf(next, layout) < METEOR_SECONDS ||
          std::fabs(next.path.front().frequencyHz - t.path.back().frequencyHz) > JOIN_HZ)
        continue;
      t.lastFrame = next.lastFrame;
      t.end = next.end;
      t.path.insert(t.path.end(), next.path.begin(), next.path.end());
      t.peakRatio = std::max(t.peakRatio, next.peakRatio);
      t.ratioSum += next.ratioSum;
      t.cells += next.cells;
      used[j] = true;
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The parts of the traces that no heard window explains: a trace followed
// across a heard echo's line loses the points on that line, and what stays
// apart is a trace of its own.
std::vector<Trace> unexplainedParts(std::vector<Trace> traces,
                                    const std::vector<PredictedWindow>& windows,
                                    const std::vector<WindowScore>& scores, double carrierHz,
                                    const SpectrumLayout& layout) {
  std::vector<Trace> parts;
  for (const Trace& t : traces) {
    Trace part;
    // Runs at each wide gap and after a trace's last point. The part is reset even when it is too
    // weak to keep, so nothing leaks into the next one.
    const auto finish = [&] {
      if (part.cells >= MIN_PART_CELLS && part.peakRatio >= MIN_PART_PEAK) parts.push_back(part);
      part = Trace{};
    };
    for (const TracePoint& p : t.path) {
      if (nearHeardCurve(p, windows, scores, carrierHz, layout)) continue;
      // Frames 10 and 15 stay in one part; 10 and 16 are split.
      if (!part.path.empty() && p.frame - part.lastFrame > MAX_PART_GAP) finish();
      if (part.path.empty()) {
        part.firstFrame = p.frame;
        part.start = layout.timeOf(p.frame);
      }
      part.lastFrame = p.frame;
      part.end = layout.timeOf(p.frame);
      part.path.push_back(p);
      part.peakRatio = std::max<double>(part.peakRatio, p.peakRatio);
      part.ratioSum += p.ratioSum;
      part.cells += p.cells;
    }
    finish();
  }
  // Parts of overlapping traces come out trace by trace, not by time, and joined relies on time
  // order.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const Trace& a, const Trace& b) { return a.firstFrame < b.firstFrame; });
  return joined(std::move(parts), layout);
}

}  // namespace

Classified classify(const std::vector<PredictedWindow>& windows, std::vector<WindowScore> scores,
                    std::vector<Trace> traces, const Carrier& carrier, const Recording& recording,
                    const SpectrumLayout& layout) {
  Classified c;
  const double recStart = recording.start, recEnd = recording.start + recording.duration();
  const double carrierHz = carrier.found ? carrier.offsetHz : 0;

  IdentifyRow carrierRow;
  carrierRow.start = recStart;
  carrierRow.end = recEnd;
  carrierRow.kind = "carrier";
  if (carrier.found) {
    carrierRow.snrDb = carrier.snrDb;
    carrierRow.dopplerStartHz = 0;
    carrierRow.dopplerEndHz = 0;
    carrierRow.freqOffsetHz = carrier.offsetHz;
  }
  // This row is added even when no carrier was found; its measured fields then keep their
  // defaults.
  c.rows.push_back(carrierRow);

  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PredictedWindow& w = windows[i];
    const WindowScore& s = scores[i];
    const double from = std::max(w.start, recStart), to = std::min(w.end, recEnd);
    // A window wholly outside the recording enters none of the counts, while one out of band is
    // counted but gets no row.
    if (to <= from) continue;
    if (!s.inBand) {
      ++c.outOfBand;
      continue;
    }
    ++c.inBand;
    IdentifyRow r;
    r.catalog = w.catalog;
    r.name = w.name;
    r.snrDb = s.snrDb;
    if (s.heard) {
      ++c.heard;
      r.kind = "object";
      r.timeOffset = s.timeOffset;
      r.freqOffsetHz = s.freqOffsetHz;
      // Times are shifted to when the echo was heard, but the Doppler is read at the unshifted
      // times the prediction uses. A span of 200 to 400 with an offset of 3 is reported as 203 to
      // 403, with the curve's values at 200 and 400.
      r.start = from + s.timeOffset;
      r.end = to + s.timeOffset;
      r.dopplerStartHz = w.dopplerAt(from) + s.freqOffsetHz;
      r.dopplerEndHz = w.dopplerAt(to) + s.freqOffsetHz;
    } else {
      r.kind = "missed";
      r.start = from;
      r.end = to;
      r.dopplerStartHz = w.dopplerAt(from);
      r.dopplerEndHz = w.dopplerAt(to);
    }
    c.rows.push_back(r);
  }

  const double frameSeconds = static_cast<double>(layout.hop) / layout.rate;
  for (Trace& t : unexplainedParts(std::move(traces), windows, scores, carrierHz, layout)) {
    const double seconds = static_cast<double>(t.lastFrame - t.firstFrame + 1) * frameSeconds;
    double low = t.path.front().frequencyHz, high = low;
    for (const TracePoint& p : t.path) {
      low = std::min<double>(low, p.frequencyHz);
      high = std::max<double>(high, p.frequencyHz);
    }
    LeftoverTrace left;
    // Duration decides first, so a short trace is a meteor however steady it is. With 2 Hz bins, a
    // 12 s trace spanning 5 Hz is a carrier, and one spanning 8 Hz is unknown.
    left.kind = seconds < METEOR_SECONDS ? "meteor"
                : seconds >= STEADY_SECONDS && high - low <= STEADY_SPAN_BINS * layout.binHz
                    ? "carrier"
                    : "unknown";
    IdentifyRow r;
    r.kind = left.kind;
    r.start = t.start;
    r.end = t.end;
    // The mean ratio less 1 is the excess over the noise: a mean of 11 gives 10 dB. The floor
    // keeps the logarithm defined and limits the result to -30 dB. The minimum cell count for a
    // part rules out a division by zero.
    r.snrDb = 10 * std::log10(std::max(t.ratioSum / static_cast<double>(t.cells) - 1, 1e-3));
    r.dopplerStartHz = t.path.front().frequencyHz - carrierHz;
    r.dopplerEndHz = t.path.back().frequencyHz - carrierHz;
    // The middle of the trace's own frequencies, not taken relative to the main carrier as the
    // Doppler fields are.
    if (r.kind == "carrier") r.freqOffsetHz = 0.5 * (low + high);
    if (r.kind == "meteor") ++c.meteors;
    if (r.kind == "unknown") ++c.unknown;
    c.rows.push_back(r);
    // The trace is moved away here, so everything the row needs from it has to be read before.
    left.trace = std::move(t);
    c.leftovers.push_back(std::move(left));
  }
  // Rows with the same start keep the order they were added in: the carrier, then windows, then
  // leftovers.
  std::stable_sort(c.rows.begin(), c.rows.end(),
                   [](const IdentifyRow& a, const IdentifyRow& b) { return a.start < b.start; });
  c.scores = std::move(scores);
  return c;
}

}  // namespace korvel::identify
