// From the scores of the windows and the traces found to the rows: heard
// and missed windows, the carrier, and the traces no heard window explains
// as meteors, unknown traces and steady lines.
#pragma once

#include <cstddef>
#include <vector>

#include "identify/match/carrier.h"
#include "identify/match/matcher.h"
#include "identify/match/traces.h"
#include "identify/recording/recording.h"
#include "identify/report.h"

namespace korvel::identify {

struct LeftoverTrace {
  Trace trace;
  const char* kind = "unknown";
};

struct Classified {
  std::vector<IdentifyRow> rows;  // in time order
  std::vector<WindowScore> scores;
  std::vector<LeftoverTrace> leftovers;
  std::size_t heard = 0, inBand = 0, outOfBand = 0, meteors = 0, unknown = 0;
};

// Pings shorter than this are meteors.
constexpr double METEOR_SECONDS = 2;

Classified classify(const std::vector<PredictedWindow>& windows, std::vector<WindowScore> scores,
                    std::vector<Trace> traces, const Carrier& carrier, const Recording& recording,
                    const SpectrumLayout& layout);

}  // namespace korvel::identify
