// The record of the lanes: structure of arrays, one row of doubles per
// field, each row the lanes padded to whole vectors. Only what near-earth
// propagation reads; flags are 1 or 0.
#pragma once

#include <cstddef>

namespace korvel::sgp4::lanes {

enum class Field : std::size_t {
  Loaded,
  Simplified,
  // Mean elements at epoch and their secular rates.
  MeanAnomaly,
  MeanAnomalyRate,
  ArgumentOfPerigee,
  PerigeeRate,
  RightAscension,
  NodeRate,
  MeanMotion,
  Eccentricity,
  SemiMajorAxis,
  // Functions of the inclination and the long-period coefficients.
  SinInclination,
  CosInclination,
  ThreeCosSquaredMinusOne,
  OneMinusCosSquared,
  SevenCosSquaredMinusOne,
  LongPeriodAy,
  LongPeriodLongitude,
  // Drag.
  C1,
  BstarC4,
  BstarC5,
  D2,
  D3,
  D4,
  LongitudeT2,
  LongitudeT3,
  LongitudeT4,
  LongitudeT5,
  NodeT2,
  DragPerigeeRate,
  AnomalyFactor,
  Eta,
  AnomalyCubeAtEpoch,
  SinMeanAnomalyAtEpoch,
  Count
};

// The record as the propagation reads it: field `f` of lane `i` at
// fields[f * stride + i]; `lanes` lanes in use, `stride` padded.
struct Record {
  const double* fields;
  std::size_t stride;
  std::size_t lanes;
};

}  // namespace korvel::sgp4::lanes
