/*
 * Averages the spectrogram down to the pixels of a plot, then paints it in greys around the curves
 * and marks of a Doppler picture. The constructor fixes which bins each column covers, `add` sums
 * each frame into the row of its time, and `write` draws the curves first and lays the greys over
 * the finished image. Both steps use the same frame and layout, which keeps the pixels aligned.
 * `write` leaves the sums as they are, so frames may be added between two pictures.
 */
#include "identify/spectrogram_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "passes/picture/doppler_plot.h"
#include "text/printable_text.h"

namespace korvel::identify {

namespace {

constexpr int GREYS = 40;            // palette entries of the spectrogram
constexpr double TOP_DB = 20;        // over the floor: the brightest grey
constexpr double BOTTOM_DB = 3;      // below this the background shows
constexpr double OVER_CURVE_DB = 8;  // a trace this strong shows through a predicted curve
constexpr float HEARD_DB = 0, MISSED_DB = -200, MARK_DB = -100;  // the curves' brightness

}  // namespace

SpectrogramPicture::SpectrogramPicture(const SpectrumLayout& layout, passes::PlotFrame frame,
                                       double carrierHz)
    : layout_(layout), frame_(std::move(frame)), carrierHz_(carrierHz) {
  // Must be set before the layout is computed, as the layout is taken from this frame.
  frame_.oneFile = true;
  plot_ = passes::plotLayoutOf(frame_, 0);
  // Each column of the plot takes the bins it covers (at least one): the
  // picture's memory is its pixels', whatever the spectrum's resolution.
  const double reach = plot_.spanHz / static_cast<double>(plot_.width) / layout.binHz;
  // The pixels run from -spanHz to +spanHz, so `reach` is half a pixel in bins. With a span of
  // 5000 Hz, 1000 columns and 5 Hz bins it is 1, and a pixel centred on bin 100 takes bins 99 to
  // 101. A column outside the band ends up with `to` below `from`, which the other methods take as
  // empty.
  for (long x = 0; x < plot_.width; ++x) {
    const double hz = -plot_.spanHz + 2 * plot_.spanHz * static_cast<double>(x) /
                                          static_cast<double>(plot_.width - 1);
    const double bin = layout.binOf(hz + carrierHz);
    const int from = std::max(0, static_cast<int>(std::floor(bin - reach)));
    const int to = std::min(layout.bins() - 1, static_cast<int>(std::ceil(bin + reach)));
    columnBins_.emplace_back(from, to);
  }
  level_.assign(static_cast<std::size_t>(plot_.height) * static_cast<std::size_t>(plot_.width), 0);
  count_.assign(static_cast<std::size_t>(plot_.height), 0);
}

void SpectrogramPicture::add(const SpectrumFrame& frame) {
  // Frames outside the plot's time range are dropped; several frames may share a row, and `count_`
  // keeps their number for the mean.
  const long row = plot_.y(frame.time) - plot_.top;
  if (row < 0 || row >= plot_.height) return;
  float* line =
      level_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(plot_.width);
  for (std::size_t x = 0; x < columnBins_.size(); ++x) {
    const auto [from, to] = columnBins_[x];
    if (to < from) continue;
    float sum = 0;
    for (int b = from; b <= to; ++b) {
      const auto u = static_cast<std::size_t>(b);
      // Dividing by the floor bin by bin makes plain noise average about 1 whatever the slope of
      // the band; the lower limit avoids a division by zero.
      sum += frame.power[u] / std::max(frame.floor[u], 1e-30F);
    }
    line[x] += sum / static_cast<float>(to - from + 1);
  }
  ++count_[static_cast<std::size_t>(row)];
}

bool SpectrogramPicture::write(const std::string& path, const std::vector<PredictedWindow>& windows,
                               const Classified& result, std::string* reason) const {
  passes::DopplerPicture picture(frame_);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PredictedWindow& w = windows[i];
    // Scores are matched to windows by index, so `result` must come from this same list of
    // windows.
    const WindowScore& s = result.scores[i];
    const double from = std::max(w.start, frame_.start), to = std::min(w.end, frame_.end);
    if (!s.inBand || to <= from) continue;
    // A heard curve is drawn where it was heard, shifted by its fitted offsets; a missed one stays
    // where it was predicted.
    const double dt = s.heard ? s.timeOffset : 0, df = s.heard ? s.freqOffsetHz : 0;
    std::vector<passes::PlotPoint> points;
    const double step = std::min(plot_.secondsPerRow, std::max(0.1, (to - from) / 64));
    // The last step is cut to land exactly on `to`. As `to` is after `from`, there are at least
    // two points and the middle one below exists.
    for (double t = from;; t = std::min(t + step, to)) {
      points.push_back({t + dt, w.dopplerAt(t) + df, s.heard ? HEARD_DB : MISSED_DB, true});
      if (t >= to) break;
    }
    const passes::PlotPoint peak = points[points.size() / 2];
    // Heard: named beside the curve; missed: in the legend only.
    picture.addCurve(i, passes::printable(w.name.empty() ? w.catalog : w.name), points,
                     s.heard ? &peak : nullptr);
  }
  for (std::size_t k = 0; k < result.leftovers.size(); ++k) {
    const LeftoverTrace& left = result.leftovers[k];
    // The mark sits at the middle point of the path, which must not be empty.
    const TracePoint& p = left.trace.path[left.trace.path.size() / 2];
    picture.addMark(windows.size() + (left.kind == std::string("meteor") ? 0 : 1), left.kind,
                    {layout_.timeOf(p.frame), p.frequencyHz - carrierHz_, MARK_DB, true});
  }
  std::optional<PaletteImage> drawn;
  // The image is copied out of the callback, because the greys are painted on it afterwards.
  picture.finishUpTo(frame_.end + 1, [&](std::size_t, const PaletteImage& image) {
    drawn = image;
    return true;
  });
  if (!drawn) {
    if (reason) *reason = "the picture was not drawn";
    return false;
  }
  PaletteImage& image = *drawn;
  const std::uint8_t background = passes::backgroundColour(), grid = passes::gridColour();
  // Pixels are one byte, so the picture's own palette and the added greys together must not exceed
  // 256 entries.
  const std::size_t firstGrey = image.palette.size();
  for (int g = 0; g < GREYS; ++g) {
    const auto v = static_cast<std::uint32_t>(40 + 200 * g / (GREYS - 1));
    image.palette.push_back(v << 16 | v << 8 | v);
  }
  for (long y = 0; y < plot_.height; ++y) {
    const int n = count_[static_cast<std::size_t>(y)];
    if (n == 0) continue;
    const float* line =
        level_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(plot_.width);
    for (long x = 0; x < plot_.width; ++x) {
      const auto [from, to] = columnBins_[static_cast<std::size_t>(x)];
      // These columns lie outside the spectrum's band and keep what the picture drew there.
      if (to < from) continue;
      // The mean over the bins of the pixel: noise stays dark, a line shows.
      const double db = 10 * std::log10(std::max(static_cast<double>(line[x]) / n - 1.0, 1e-3));
      if (db < BOTTOM_DB) continue;
      const std::size_t at = static_cast<std::size_t>(plot_.top + y) * image.width +
                             static_cast<std::size_t>(plot_.left + x);
      const std::uint8_t here = image.pixels[at];
      // Background and grid give way to any visible level; a curve, mark or label gives way from
      // OVER_CURVE_DB on.
      if (here != background && here != grid && db < OVER_CURVE_DB) continue;
      // Example: 11.5 dB is halfway, 19.5 rounds to entry 20, which is the grey 142.
      const int g = static_cast<int>(
          std::lround(std::clamp((db - BOTTOM_DB) / (TOP_DB - BOTTOM_DB), 0.0, 1.0) * (GREYS - 1)));
      image.pixels[at] = static_cast<std::uint8_t>(firstGrey + static_cast<std::size_t>(g));
    }
  }
  return writePalettePng(image, path, reason);
}

}  // namespace korvel::identify
