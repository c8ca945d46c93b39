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
// Blocks formatted before they are written: enough to keep the threads
// busy, few enough that a part of any size takes little memory.
constexpr std::size_t BLOCKS_AT_ONCE = 256;

// Formats `count` rows numbered from `first` in blocks on several threads
// and writes them in order; false when a write fails.
bool writeRows(std::size_t count, std::size_t first, unsigned threads,
               const std::function<void(std::string&, std::size_t, std::size_t)>& row,
               const BlockSink& write) {
  const std::size_t blocks = (count + ROWS_PER_BLOCK - 1) / ROWS_PER_BLOCK;
  for (std::size_t from = 0; from < blocks; from += BLOCKS_AT_ONCE) {
    const std::size_t to = std::min(blocks, from + BLOCKS_AT_ONCE);
    std::vector<std::string> texts(to - from);
    parallelFor(to - from, threads, [&](std::size_t b) {
      const std::size_t begin = (from + b) * ROWS_PER_BLOCK;
      const std::size_t end = std::min(count, begin + ROWS_PER_BLOCK);
      texts[b].reserve(ROW_BYTES * ROWS_PER_BLOCK);
      for (std::size_t i = begin; i < end; ++i) row(texts[b], i, first + i);
    });
    for (const std::string& text : texts)
      if (!write(text)) return false;
  }
  return true;
}

// A run of the moments of one window's track, of index `from` up to `to`.
struct TrackPiece {
  std::size_t window = 0;
  std::size_t from = 0, to = 0;
};

// The track of a sector's windows, in the order of the windows and each
// window's moments in time order: taken a batch of pieces at a time, its
// points found and formatted on several threads and written before the next
// batch, so that memory stays bounded however long the windows are.
bool writeWindowTracks(const OutputStream& stream, const SearchResult& result,
                       const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                       double step, std::size_t first, unsigned threads, const BlockSink& write,
                       std::size_t& count) {
  std::vector<TrackPiece> batch;
  std::size_t batchPoints = 0;
  const auto flush = [&] {
    std::vector<std::vector<TrackPoint>> points(batch.size());
    parallelFor(batch.size(), threads, [&](std::size_t i) {
      const TrackPiece& p = batch[i];
      const IlluminationWindow& w = result.windows[p.window];
      points[i] = windowTrack(objects[w.object], setup, w, step, p.from, p.to);
    });
    std::vector<std::size_t> numbers(batch.size() + 1, first + count);
    for (std::size_t i = 0; i < batch.size(); ++i) numbers[i + 1] = numbers[i] + points[i].size();
    std::vector<std::string> texts(batch.size());
    parallelFor(batch.size(), threads, [&](std::size_t i) {
      texts[i].reserve(ROW_BYTES * points[i].size());
      for (std::size_t j = 0; j < points[i].size(); ++j) {
        const TrackPoint& point = points[i][j];
        texts[i] += trackRowText(
            stream, trackRowOf(point, objects[point.object], setup.transmitter, stream.receiver),
            numbers[i] + j);
      }
    });
    count = numbers.back() - first;
    batch.clear();
    batchPoints = 0;
    // Short windows make short pieces: written a few together.
    std::string out;
    for (const std::string& text : texts) {
      out += text;
      if (out.size() >= ROW_BYTES * ROWS_PER_BLOCK) {
        if (!write(out)) return false;
        out.clear();
      }
    }
    return out.empty() || write(out);
  };
  for (std::size_t i = 0; i < result.windows.size(); ++i) {
    const IlluminationWindow& w = result.windows[i];
    const std::size_t moments = trackTimeCount(w.start, w.end, step);
    for (std::size_t from = 0; from < moments; from += ROWS_PER_BLOCK) {
      const std::size_t to = std::min(moments, from + ROWS_PER_BLOCK);
      batch.push_back({i, from, to});
      batchPoints += to - from;
      if (batchPoints >= ROWS_PER_BLOCK * BLOCKS_AT_ONCE && !flush()) return false;
    }
  }
  return batch.empty() || flush();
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

PartRows writePartRows(RowKind kind, const OutputStream& stream, const SearchResult& result,
                       const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                       double trackStep, std::size_t first, unsigned threads,
                       const BlockSink& write) {
  const Transmitter& tx = setup.transmitter;
  PartRows rows;
  switch (kind) {
    case RowKind::Crossings:
      rows.count = result.crossings.size();
      rows.written = writeRows(
          rows.count, first, threads,
          [&](std::string& out, std::size_t i, std::size_t n) {
            const PassCrossing& c = result.crossings[i];
            appendRowText(out, stream,
                          outputRowOf(c, objects[c.object], tx.frequencyHz, stream.receiver), n);
          },
          write);
      break;
    case RowKind::Windows:
      rows.count = result.windows.size();
      rows.written = writeRows(
          rows.count, first, threads,
          [&](std::string& out, std::size_t i, std::size_t n) {
            const IlluminationWindow& w = result.windows[i];
            appendWindowRowText(out, stream, windowRowOf(w, objects[w.object], tx, stream.receiver),
                                n);
          },
          write);
      break;
    case RowKind::Track:
      if (tx.kind == GeometryKind::Plane) {
        // A crossing's track is its one moment.
        rows.count = result.crossings.size();
        rows.written = writeRows(
            rows.count, first, threads,
            [&](std::string& out, std::size_t i, std::size_t n) {
              const TrackPoint point = crossingPoint(result.crossings[i]);
              out += trackRowText(stream,
                                  trackRowOf(point, objects[point.object], tx, stream.receiver), n);
            },
            write);
      } else {
        rows.written = writeWindowTracks(stream, result, objects, setup, trackStep, first, threads,
                                         write, rows.count);
      }
      break;
  }
  return rows;
}

}  // namespace korvel::passes
