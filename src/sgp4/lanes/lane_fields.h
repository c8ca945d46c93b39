// The record of the lanes: structure of arrays, one row of doubles per
// field, each row the lanes padded to whole vectors. Only what near-earth
// propagation reads; flags are 1 or 0.
#pragma once

#include <cstddef>

#include "sgp4/sgp4.h"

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

// `f(field, value)` for every field but Loaded and Simplified, with the
// model's member that fills it (const or not, as `model` is).
template <class M, class F>
void forEachValue(M& model, F&& f) {
  auto& d = model.drag;
  f(Field::MeanAnomaly, model.meanAnomaly);
  f(Field::MeanAnomalyRate, model.meanAnomalyRate);
  f(Field::ArgumentOfPerigee, model.argumentOfPerigee);
  f(Field::PerigeeRate, model.perigeeRate);
  f(Field::RightAscension, model.rightAscension);
  f(Field::NodeRate, model.nodeRate);
  f(Field::MeanMotion, model.meanMotion);
  f(Field::Eccentricity, model.eccentricity);
  f(Field::SemiMajorAxis, model.semiMajorAxis);
  f(Field::SinInclination, model.sinInclination);
  f(Field::CosInclination, model.cosInclination);
  f(Field::ThreeCosSquaredMinusOne, model.threeCosSquaredMinusOne);
  f(Field::OneMinusCosSquared, model.oneMinusCosSquared);
  f(Field::SevenCosSquaredMinusOne, model.sevenCosSquaredMinusOne);
  f(Field::LongPeriodAy, model.longPeriodAy);
  f(Field::LongPeriodLongitude, model.longPeriodLongitude);
  f(Field::C1, d.c1);
  f(Field::BstarC4, d.bstarC4);
  f(Field::BstarC5, d.bstarC5);
  f(Field::D2, d.d2);
  f(Field::D3, d.d3);
  f(Field::D4, d.d4);
  f(Field::LongitudeT2, d.longitudeT2);
  f(Field::LongitudeT3, d.longitudeT3);
  f(Field::LongitudeT4, d.longitudeT4);
  f(Field::LongitudeT5, d.longitudeT5);
  f(Field::NodeT2, d.nodeT2);
  f(Field::DragPerigeeRate, d.perigeeRate);
  f(Field::AnomalyFactor, d.anomalyFactor);
  f(Field::Eta, d.eta);
  f(Field::AnomalyCubeAtEpoch, d.anomalyCubeAtEpoch);
  f(Field::SinMeanAnomalyAtEpoch, d.sinMeanAnomalyAtEpoch);
}

}  // namespace korvel::sgp4::lanes
