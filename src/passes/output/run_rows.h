// The rows a run prints, of one of three kinds: the crossings of a plane's
// beams, the windows of a sector, or the Doppler track of either.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "passes/objects/tracked_object.h"
#include "passes/output/output_formats.h"
#include "passes/search/parallel_search.h"

namespace korvel::passes {

enum class RowKind { Crossings, Windows, Track };

RowKind rowKindOf(const Transmitter& transmitter, const std::optional<double>& trackStep);

std::string rowsBeginText(RowKind kind, const OutputStream& stream);
std::string rowsEndText(RowKind kind, const OutputStream& stream, std::size_t rows);

// Takes one block of rows for the output; false when it cannot be written.
using BlockSink = std::function<bool(const std::string&)>;

// Writes the rows of one part of a run, numbered from `first`, in order:
// formatted in blocks on several threads and handed to `write` a few
// hundred blocks at a time, so that the memory of a part stays bounded
// (a track's windows are cut into pieces for that).
struct PartRows {
  std::size_t count = 0;  // rows written
  bool written = true;    // false when `write` failed
};
PartRows writePartRows(RowKind kind, const OutputStream& stream, const SearchResult& result,
                       const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                       double trackStep, std::size_t first, unsigned threads,
                       const BlockSink& write);

}  // namespace korvel::passes
