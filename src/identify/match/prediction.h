// The windows predicted over a recording's span, each with its Doppler
// curve, from the same search as `korvel passes`.
#pragma once

#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/transmitter.h"
#include "text/result.h"

namespace korvel::identify {

// Seconds between the points of a curve: one, or for a window longer than
// CURVE_POINTS seconds (a slow high orbit) as many as CURVE_POINTS, so that
// a long recording of a large catalogue keeps its curves in bounded memory.
constexpr double CURVE_STEP = 1;
constexpr double CURVE_POINTS = 4096;
double curveStep(double start, double end);

struct PredictedWindow {
  double start = 0, end = 0;  // UTC seconds
  std::string catalog, name;
  std::vector<float> dopplerHz;      // at start, start + curveStep, ..., and at end
  double dopplerAt(double t) const;  // linear between the points
};

struct PredictionRequest {
  passes::GeodeticSite observer;
  passes::Transmitter transmitter;
  std::vector<std::string> elementFiles;  // empty: the default of the current directory
  double start = 0, end = 0;
  double minimumElevation = 0;
  unsigned threads = 1;
};

// Windows of a sector transmitter, by start; a plane's crossings become
// windows of a second either side at their Doppler. The reason when an
// element file cannot be read; the warnings of the files go to `note`.
passes::Result<std::vector<PredictedWindow>> predictWindows(const PredictionRequest& request,
                                                            const passes::NoteSink& note);

}  // namespace korvel::identify
