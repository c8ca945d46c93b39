// The rows a run prints, of one of three kinds: the crossings of a plane's
// beams, the windows of a sector, or the Doppler track of either.
#pragma once

#include <cstddef>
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

// The rows of one part of a run, numbered from `first`, formatted in blocks
// on several threads, in order.
struct PartRows {
  std::vector<std::string> blocks;
  std::size_t count = 0;
};
PartRows partRows(RowKind kind, const OutputStream& stream, const SearchResult& result,
                  const std::vector<TrackedObject>& objects, const SearchSetup& setup,
                  double trackStep, std::size_t first, unsigned threads);

}  // namespace korvel::passes
