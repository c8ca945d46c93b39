#include "identify/spectrogram_plot.h"

#include <algorithm>
#include <cmath>

#include "passes/picture/doppler_plot.h"
#include "passes/picture/plot_canvas.h"
#include "text/printable_text.h"

namespace korvel::identify {

namespace {

constexpr int GREYS = 40;            // palette entries of the spectrogram
constexpr double TOP_DB = 20;        // over the floor: the brightest grey
constexpr double BOTTOM_DB = 3;      // below this the background shows
constexpr double OVER_CURVE_DB = 8;  // a trace this strong shows through a predicted curve
// The palette indices the Doppler picture leaves for its background and grid.
constexpr std::uint8_t BACKGROUND = 0, GRID = 1;

float signalOf(bool heard) { return heard ? 0.0F : -20.0F; }

}  // namespace

SpectrogramPicture::SpectrogramPicture(const SpectrumLayout& layout, double start, double end,
                                       double carrierHz)
    : layout_(layout), start_(start), end_(end), carrierHz_(carrierHz) {
  secondsPerRow_ = passes::plotSecondsPerRow(start, end);
  rows_ = std::lround(std::max(end - start, 0.0) / secondsPerRow_) + 1;
  level_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(layout.bins()), 0);
  count_.assign(static_cast<std::size_t>(rows_), 0);
}

void SpectrogramPicture::add(const SpectrumFrame& frame) {
  const long row = std::lround((frame.time - start_) / secondsPerRow_);
  if (row < 0 || row >= rows_) return;
  float* line = level_.data() + static_cast<std::size_t>(row) * frame.power.size();
  for (std::size_t b = 0; b < frame.power.size(); ++b)
    line[b] += frame.power[b] / std::max(frame.floor[b], 1e-30F);
  ++count_[static_cast<std::size_t>(row)];
}

bool SpectrogramPicture::write(const std::string& path, const PictureLabels& labels,
                               const std::vector<PredictedWindow>& windows,
                               const Classified& result, std::string* reason) const {
  passes::DopplerPlot plot;
  plot.transmitter = passes::printable(labels.transmitter);
  plot.observer = labels.observer;
  plot.start = start_;
  plot.end = end_;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PredictedWindow& w = windows[i];
    const WindowScore& s = result.scores[i];
    const double from = std::max(w.start, start_), to = std::min(w.end, end_);
    if (!s.inBand || to <= from) continue;
    passes::PlotCurve curve;
    if (s.heard) curve.name = passes::printable(w.name.empty() ? w.catalog : w.name);
    const double step = std::min(secondsPerRow_, std::max(0.1, (to - from) / 64));
    for (double t = from;; t = std::min(t + step, to)) {
      const double dt = s.heard ? s.timeOffset : 0, df = s.heard ? s.freqOffsetHz : 0;
      curve.points.push_back({t + dt, w.dopplerAt(t) + df, signalOf(s.heard)});
      if (t >= to) break;
    }
    curve.peak = curve.points[curve.points.size() / 2];
    plot.curves.push_back(std::move(curve));
  }
  for (const LeftoverTrace& left : result.leftovers) {
    const TracePoint& p = left.trace.path[left.trace.path.size() / 2];
    plot.marks.push_back({left.kind, {layout_.timeOf(p.frame), p.frequencyHz - carrierHz_, -10}});
  }
  // The band recorded sets the width, at least: two marks off the picture's rows.
  const double low = layout_.frequencyOf(0) - carrierHz_,
               high = layout_.frequencyOf(layout_.bins() - 1) - carrierHz_;
  plot.marks.push_back({"", {end_ + 1e6, low, -10}});
  plot.marks.push_back({"", {end_ + 1e6, high, -10}});
  PaletteImage image = passes::drawDopplerPlot(plot);
  const passes::PlotLayout l = passes::plotLayoutOf(plot);

  const std::size_t firstGrey = image.palette.size();
  for (int g = 0; g < GREYS; ++g) {
    const auto v = static_cast<std::uint32_t>(40 + 200 * g / (GREYS - 1));
    image.palette.push_back(v << 16 | v << 8 | v);
  }
  const int bins = layout_.bins();
  for (long y = 0; y < l.height && y < rows_; ++y) {
    const int n = count_[static_cast<std::size_t>(y)];
    if (n == 0) continue;
    const float* line =
        level_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bins);
    for (long x = 0; x < l.width; ++x) {
      const double hz =
          -l.spanHz + 2 * l.spanHz * static_cast<double>(x) / static_cast<double>(l.width - 1);
      const double binHere = layout_.binOf(hz + carrierHz_);
      const double reach = l.spanHz / static_cast<double>(l.width) / layout_.binHz;
      const auto b0 = static_cast<long>(std::floor(binHere - reach));
      const auto b1 = static_cast<long>(std::ceil(binHere + reach));
      float best = 0;
      for (long b = std::max(0L, b0); b <= std::min<long>(bins - 1, b1); ++b)
        best = std::max(best, line[b]);
      if (best <= 0) continue;
      const double db = 10 * std::log10(std::max(static_cast<double>(best) / n - 1.0, 1e-3));
      if (db < BOTTOM_DB) continue;
      const std::size_t at =
          static_cast<std::size_t>(l.top + y) * image.width + static_cast<std::size_t>(l.left + x);
      if (image.pixels[at] != BACKGROUND && image.pixels[at] != GRID && db < OVER_CURVE_DB)
        continue;
      const int g = static_cast<int>(
          std::lround(std::clamp((db - BOTTOM_DB) / (TOP_DB - BOTTOM_DB), 0.0, 1.0) * (GREYS - 1)));
      image.pixels[at] = static_cast<std::uint8_t>(firstGrey + static_cast<std::size_t>(g));
    }
  }
  return writePalettePng(image, path, reason);
}

}  // namespace korvel::identify
