// Fuzzes the two-line element reader: every set it returns lies within the
// checked ranges, a byte-order mark in front changes nothing, every set
// either fails to initialise or propagates to finite states or a failure,
// and the text read in pieces gives the same sets and warnings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "passes/inputs/two_line_pieces.h"
#include "sgp4/sgp4.h"

namespace {

using namespace korvel::sgp4;

void require(bool condition) {
  if (!condition) std::abort();
}

// Numbers are compared exactly, without a tolerance, because the same text read twice has to give
// the same values. A NaN in a field would make a set differ even from itself.
bool sameSet(const TwoLineElements& a, const TwoLineElements& b) {
  return a.name == b.name && a.catalog == b.catalog && a.classification == b.classification &&
         a.designator == b.designator && a.epochYear == b.epochYear && a.epochDay == b.epochDay &&
         a.meanMotionDot == b.meanMotionDot && a.meanMotionDdot == b.meanMotionDdot &&
         a.bstar == b.bstar && a.elementSetNumber == b.elementSetNumber &&
         a.inclination == b.inclination && a.rightAscension == b.rightAscension &&
         a.eccentricity == b.eccentricity && a.argumentOfPerigee == b.argumentOfPerigee &&
         a.meanAnomaly == b.meanAnomaly && a.meanMotion == b.meanMotion &&
         a.revolutionNumber == b.revolutionNumber;
}

void checkPropagation(const TwoLineElements& set) {
  const Initialised init = initialise(set);
  if (init.status != Status::Ok) return;
  // One cache serves all the times, so whatever the step at 1440 minutes leaves in it is still
  // there when the next step goes back to -2880, two days before the epoch.
  ResonanceCache cache;
  for (double minutes : {0.0, 90.0, 1440.0, -2880.0, 43200.0}) {
    const PropagationResult p = propagate(init.model, minutes, cache);
    // A failure at one time does not end the check; the later times are still tried.
    if (p.status != Status::Ok) continue;
    for (std::size_t i = 0; i < 3; ++i)
      require(std::isfinite(p.state.position[i]) && std::isfinite(p.state.velocity[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TwoLineText read = readTwoLineText(text);
  for (const TwoLineElements& set : read.sets) {
    // These comparisons are false for NaN, so a NaN aborts here too.
    require(set.meanMotion > 0 && set.meanMotion < 20);
    require(set.eccentricity >= 0 && set.eccentricity < 1);
    checkPropagation(set);
  }
  for (const TwoLineWarning& warning : read.warnings)
    require(warning.line >= 1 && !warning.reason.empty());

  for (const std::size_t pieceSize : {1UL, 40UL, 150UL}) {
    // The counters run on across the pieces, so the pieces taken in order must add up to the whole
    // reading.
    std::size_t sets = 0, warnings = 0;
    for (const TwoLineText& piece : korvel::passes::readTwoLinePieces(text, pieceSize, 1)) {
      // The bound is tested before the index, so an extra set aborts instead of reading past the
      // end.
      for (const TwoLineElements& set : piece.sets)
        require(sets < read.sets.size() && sameSet(set, read.sets[sets++]));
      for (const TwoLineWarning& warning : piece.warnings) {
        require(warnings < read.warnings.size());
        const TwoLineWarning& whole = read.warnings[warnings++];
        // Line numbers must count from the start of the whole text, not from the start of the
        // piece.
        require(warning.line == whole.line && warning.reason == whole.reason);
      }
    }
    // The loops above find extra or differing entries; this finds missing ones.
    require(sets == read.sets.size() && warnings == read.warnings.size());
  }

  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (text.substr(0, BYTE_ORDER_MARK.size()) != BYTE_ORDER_MARK) {
    const TwoLineText marked = readTwoLineText(std::string(BYTE_ORDER_MARK) + std::string(text));
    // Equal sizes are required first because the loops below index both readings.
    require(marked.sets.size() == read.sets.size() &&
            marked.warnings.size() == read.warnings.size());
    for (std::size_t i = 0; i < read.sets.size(); ++i)
      require(sameSet(marked.sets[i], read.sets[i]));
    for (std::size_t i = 0; i < read.warnings.size(); ++i)
      require(marked.warnings[i].line == read.warnings[i].line &&
              marked.warnings[i].reason == read.warnings[i].reason);
  }
  return 0;
}
