#include "passes/output/run_rows.h"

#include <algorithm>
#include <functional>

#include "passes/output/track_formats.h"
#include "passes/output/track_series.h"
#include "passes/output/window_formats.h"
#include "passes/search/parallel_for.h"

namespace korvel::passes {

namespace {

// Rows formatted at once by one thread: small blocks stay clear of the
// system's large-allocation path, which threads would queue for.
constexpr std::size_t ROWS_PER_BLOCK = 256;
constexpr std::size_t ROW_BYTES = 200;  // room for a row of any format

std::vector<std::string> rowsText(std::size_t count, std::size_t first, unsigned threads,
                                  const std::function<std::string(std::size_t, std::size_t)>& row) {
  const std::size_t blocks = (count + ROWS_PER_BLOCK - 1) / ROWS_PER_BLOCK;
  std::vector<std::string> texts(blocks);
  parallelFor(blocks, threads, [&](std::size_t b) {
    const std::size_t end = std::min(count, (b + 1) * ROWS_PER_BLOCK);
    texts[b].reserve(ROW_BYTES * ROWS_PER_BLOCK);
    for (std::size_t i = b * ROWS_PER_BLOCK; i < end; ++i) texts[b] += row(i, first + i);
  });
  return texts;
}

// The track points of the part: each window's series in the order of the
// windows, or each crossing's one moment.
std::vector<TrackPoint> trackPoints(const SearchResult& result,
                                    const std::vector<TrackedObject>& objects,
                                    const SearchSetup& setup, double step, unsigned threads) {
  if (setup.transmitter.kind == GeometryKind::Plane) {
    std::vector<TrackPoint> points;
    points.reserve(result.crossings.size());
    for (const PassCrossing& c : result.crossings) points.push_back(crossingPoint(c));
    return points;
  }
  std::vector<std::vector<TrackPoint>> series(result.windows.size());
  parallelFor(result.windows.size(), threads, [&](std::size_t i) {
    const IlluminationWindow& w = result.windows[i];
    series[i] = windowTrack(objects[w.object], setup, w, step);
  });
  std::vector<TrackPoint> points;
  for (const std::vector<TrackPoint>& s : series) points.insert(points.end(), s.begin(), s.end());
  return points;
}

}  // namespace

RowKind rowKindOf(const Transmitter& transmitter, const std::optional<double>& trackStep) {
  if (trackStep) return RowKind::Track;
  return transmitter.kind == GeometryKind::Sector ? RowKind::Windows : RowKind::Crossings;
}

std::string rowsBeginText(RowKind kind, const OutputStream& stream) {
  switch (kind) {
    case RowKind::Crossings:
      return beginText(stream);
    case RowKind::Windows:
      return windowsBeginText(stream);
    case RowKind::Track:
      return trackBeginText(stream);
  }
  return {};
}

std::string rowsEndText(RowKind kind, const OutputStream& stream, std::size_t rows) {
  switch (kind) {
    case RowKind::Crossings:
      return endText(stream, rows);
    case RowKind::Windows:
      return windowsEndText(stream, rows);
    case RowKind::Track:
      return trackEndText(stream, rows);
  }
  return {};
}

PartRows partRows(RowKind kind, const OutputStream& stream, const SearchResult& result,
                  const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                  double trackStep, std::size_t first, unsigned threads) {
  const Transmitter& tx = setup.transmitter;
  PartRows rows;
  switch (kind) {
    case RowKind::Crossings:
      rows.count = result.crossings.size();
      rows.blocks = rowsText(rows.count, first, threads, [&](std::size_t i, std::size_t n) {
        const PassCrossing& c = result.crossings[i];
        return rowText(stream, outputRowOf(c, objects[c.object], tx.frequencyHz, stream.receiver),
                       n);
      });
      break;
    case RowKind::Windows:
      rows.count = result.windows.size();
      rows.blocks = rowsText(rows.count, first, threads, [&](std::size_t i, std::size_t n) {
        const IlluminationWindow& w = result.windows[i];
        return windowRowText(stream, windowRowOf(w, objects[w.object], tx, stream.receiver), n);
      });
      break;
    case RowKind::Track: {
      const std::vector<TrackPoint> points =
          trackPoints(result, objects, setup, trackStep, threads);
      rows.count = points.size();
      rows.blocks = rowsText(rows.count, first, threads, [&](std::size_t i, std::size_t n) {
        return trackRowText(
            stream, trackRowOf(points[i], objects[points[i].object], tx, stream.receiver), n);
      });
      break;
    }
  }
  return rows;
}

}  // namespace korvel::passes
