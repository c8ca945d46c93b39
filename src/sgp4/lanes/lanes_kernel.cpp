// Near-earth SGP4 on whole vectors of lanes: the same operations in the same
// order as propagate.cpp (secular gravity and drag, the drag checks, the
// reduced angles, Kepler's equation, the short-period terms), each branch of
// the scalar path taken by masks lane by lane; only the arguments of sines
// that may be large are reduced first (Highway's hold to 39,000 rad).
// Compiled once per instruction set (foreach_target re-includes this file);
// the best one the processor supports is chosen at run time. Without SIMD
// the lanes take the scalar path itself.
#include "sgp4/lanes/lanes_kernel.h"

#include <algorithm>
#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sgp4/lanes/lanes_kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "sgp4/lanes/lanes_math-inl.h"
#include "sgp4/longest_span.h"
#include "sgp4/wgs72.h"

HWY_BEFORE_NAMESPACE();
namespace korvel::sgp4::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr std::size_t MAX_LANES = HWY_MAX_BYTES / sizeof(double);

// Kepler's equation for E + w, Newton steps of at most 0.95 rad; each lane
// stops as the scalar loop does (a step below 1e-12, or ten steps), and
// sinE, cosE are those of its last step's start.
template <class D, class V>
HWY_INLINE void SolveKepler(D d, V u, V axn, V ayn, V& sinE, V& cosE) {
  const V one = hn::Set(d, 1.0), zero = hn::Zero(d), limit = hn::Set(d, 0.95);
  V e = u;
  V step = hn::Set(d, 9999.9);
  sinE = zero;
  cosE = zero;
  for (int i = 0; i < 10; ++i) {
    const auto active = hn::Ge(hn::Abs(step), hn::Set(d, 1.0e-12));
    if (hn::AllFalse(d, active)) break;
    const V s = hn::Sin(d, e), c = hn::Cos(d, e);
    sinE = hn::IfThenElse(active, s, sinE);
    cosE = hn::IfThenElse(active, c, cosE);
    V next = hn::Div(hn::Sub(hn::Add(hn::Sub(u, hn::Mul(ayn, c)), hn::Mul(axn, s)), e),
                     hn::Sub(hn::Sub(one, hn::Mul(c, axn)), hn::Mul(s, ayn)));
    const V clamped = hn::IfThenElse(hn::Gt(next, zero), limit, hn::Neg(limit));
    next = hn::IfThenElse(hn::Ge(hn::Abs(next), limit), clamped, next);
    step = hn::IfThenElse(active, next, step);
    e = hn::IfThenElse(active, hn::Add(e, next), e);
  }
}

// The lanes i .. i + Lanes(d) - 1 (those below record.lanes written).
template <class D>
void PropagateVector(D d, const Record& record, std::size_t i, const double* minutes,
                     PropagationResult* results) {
  using V = hn::Vec<D>;
  const auto field = [&](Field f) {
    return hn::LoadU(d, record.fields + std::size_t(f) * record.stride + i);
  };
  const auto set = [&](double value) { return hn::Set(d, value); };
  const V zero = hn::Zero(d), one = set(1.0);
  const std::size_t used = std::min(hn::Lanes(d), record.lanes - i);
  HWY_ALIGN double buffer[7][MAX_LANES] = {};
  std::copy(minutes + i, minutes + i + used, buffer[0]);
  V t = hn::Load(d, buffer[0]);

  // Idle lanes and refused times are computed at the epoch.
  const auto loaded = hn::Gt(field(Field::Loaded), zero);
  const auto timeBad = hn::Not(hn::Le(hn::Abs(t), set(LONGEST_SPAN)));
  t = hn::IfThenElseZero(hn::AndNot(timeBad, loaded), t);

  // Secular gravity and drag.
  const V anomaly = hn::Add(field(Field::MeanAnomaly), hn::Mul(field(Field::MeanAnomalyRate), t));
  const V perigee = hn::Add(field(Field::ArgumentOfPerigee), hn::Mul(field(Field::PerigeeRate), t));
  const V t2 = hn::Mul(t, t);
  V meanAnomaly = anomaly, argumentOfPerigee = perigee;
  V node = hn::Add(hn::Add(field(Field::RightAscension), hn::Mul(field(Field::NodeRate), t)),
                   hn::Mul(field(Field::NodeT2), t2));
  V axisFactor = hn::Sub(one, hn::Mul(field(Field::C1), t));
  V eccentricityLoss = hn::Mul(field(Field::BstarC4), t);
  V longitudeGain = hn::Mul(field(Field::LongitudeT2), t2);
  const auto full = hn::Eq(field(Field::Simplified), zero);
  if (!hn::AllFalse(d, full)) {
    const V cube = hn::Add(one, hn::Mul(field(Field::Eta), hn::Cos(d, ExactlyReduced(d, anomaly))));
    const V shift = hn::Add(
        hn::Mul(field(Field::DragPerigeeRate), t),
        hn::Mul(field(Field::AnomalyFactor),
                hn::Sub(hn::Mul(hn::Mul(cube, cube), cube), field(Field::AnomalyCubeAtEpoch))));
    const V fullAnomaly = hn::Add(anomaly, shift);
    meanAnomaly = hn::IfThenElse(full, fullAnomaly, meanAnomaly);
    argumentOfPerigee = hn::IfThenElse(full, hn::Sub(perigee, shift), argumentOfPerigee);
    const V t3 = hn::Mul(t2, t);
    const V t4 = hn::Mul(t3, t);
    const V factor = hn::Sub(
        hn::Sub(hn::Sub(axisFactor, hn::Mul(field(Field::D2), t2)), hn::Mul(field(Field::D3), t3)),
        hn::Mul(field(Field::D4), t4));
    axisFactor = hn::IfThenElse(full, factor, axisFactor);
    const V sinAnomaly = hn::Sin(d, ExactlyReduced(d, fullAnomaly));
    const V loss = hn::Add(
        eccentricityLoss,
        hn::Mul(field(Field::BstarC5), hn::Sub(sinAnomaly, field(Field::SinMeanAnomalyAtEpoch))));
    eccentricityLoss = hn::IfThenElse(full, loss, eccentricityLoss);
    const V gain = hn::Add(longitudeGain,
                           hn::Add(hn::Mul(field(Field::LongitudeT3), t3),
                                   hn::Mul(t4, hn::Add(field(Field::LongitudeT4),
                                                       hn::Mul(t, field(Field::LongitudeT5))))));
    longitudeGain = hn::IfThenElse(full, gain, longitudeGain);
  }

  // Drag applied, the orbit's checks, the angles reduced to one turn.
  const V epochMeanMotion = field(Field::MeanMotion);
  const auto meanMotionBad = hn::Not(hn::Gt(epochMeanMotion, zero));
  V a = hn::Mul(hn::Mul(field(Field::SemiMajorAxis), axisFactor), axisFactor);
  V meanMotion = hn::Div(set(KE), hn::Mul(a, hn::Sqrt(a)));
  V e = hn::Sub(field(Field::Eccentricity), eccentricityLoss);
  const auto eccentricityBad = hn::Not(hn::And(hn::Lt(e, one), hn::Ge(e, set(-0.001))));
  e = hn::IfThenElse(hn::Lt(e, set(1.0e-6)), set(1.0e-6), e);
  meanAnomaly = hn::Add(meanAnomaly, hn::Mul(epochMeanMotion, longitudeGain));
  const V longitude = ReducedAngle(d, hn::Add(hn::Add(meanAnomaly, argumentOfPerigee), node));
  node = ReducedAngle(d, node);
  argumentOfPerigee = ReducedAngle(d, argumentOfPerigee);
  meanAnomaly = ReducedAngle(d, hn::Sub(hn::Sub(longitude, argumentOfPerigee), node));
  // A lane that failed goes on with a harmless orbit, so it cannot keep
  // Kepler's loop going for the others.
  const auto failed = hn::Or(hn::Or(timeBad, meanMotionBad), eccentricityBad);
  if (!hn::AllFalse(d, failed)) {
    a = hn::IfThenElse(failed, set(1.1), a);
    meanMotion = hn::IfThenElse(failed, set(0.06), meanMotion);
    e = hn::IfThenElse(failed, set(1.0e-3), e);
    meanAnomaly = hn::IfThenElseZero(hn::Not(failed), meanAnomaly);
    argumentOfPerigee = hn::IfThenElseZero(hn::Not(failed), argumentOfPerigee);
    node = hn::IfThenElseZero(hn::Not(failed), node);
  }

  // Long-period terms and Kepler's equation.
  const V axn = hn::Mul(e, hn::Cos(d, argumentOfPerigee));
  const V inverseP = hn::Div(one, hn::Mul(a, hn::Sub(one, hn::Mul(e, e))));
  const V ayn = hn::Add(hn::Mul(e, hn::Sin(d, argumentOfPerigee)),
                        hn::Mul(inverseP, field(Field::LongPeriodAy)));
  const V trueLongitude =
      hn::Add(hn::Add(hn::Add(meanAnomaly, argumentOfPerigee), node),
              hn::Mul(hn::Mul(inverseP, field(Field::LongPeriodLongitude)), axn));
  V sinE, cosE;
  SolveKepler(d, ReducedAngle(d, hn::Sub(trueLongitude, node)), axn, ayn, sinE, cosE);

  // Short-period terms.
  const V eCosE = hn::Add(hn::Mul(axn, cosE), hn::Mul(ayn, sinE));
  const V eSinE = hn::Sub(hn::Mul(axn, sinE), hn::Mul(ayn, cosE));
  const V eL2 = hn::Add(hn::Mul(axn, axn), hn::Mul(ayn, ayn));
  const V pL = hn::Mul(a, hn::Sub(one, eL2));
  const auto semiLatusBad = hn::Not(hn::Ge(pL, zero));
  const V r = hn::Mul(a, hn::Sub(one, eCosE));
  const V rDot = hn::Div(hn::Mul(hn::Sqrt(a), eSinE), r);
  const V rfDot = hn::Div(hn::Sqrt(pL), r);
  const V betaL = hn::Sqrt(hn::Sub(one, eL2));
  const V w = hn::Div(eSinE, hn::Add(one, betaL));
  const V aOverR = hn::Div(a, r);
  const V sinU = hn::Mul(aOverR, hn::Sub(hn::Sub(sinE, ayn), hn::Mul(axn, w)));
  const V cosU = hn::Mul(aOverR, hn::Add(hn::Sub(cosE, axn), hn::Mul(ayn, w)));
  const V u = Atan2(d, sinU, cosU);
  const V sin2u = hn::Mul(hn::Add(cosU, cosU), sinU);
  const V cos2u = hn::Sub(one, hn::Mul(hn::Mul(set(2.0), sinU), sinU));
  const V k1 = hn::Div(set(0.5 * J2), pL);
  const V k2 = hn::Div(k1, pL);
  const V sinI = field(Field::SinInclination), cosI = field(Field::CosInclination);
  const V three = field(Field::ThreeCosSquaredMinusOne);
  const V oneMinus = field(Field::OneMinusCosSquared);
  const V radius =
      hn::Add(hn::Mul(r, hn::Sub(one, hn::Mul(hn::Mul(hn::Mul(set(1.5), k2), betaL), three))),
              hn::Mul(hn::Mul(hn::Mul(set(0.5), k1), oneMinus), cos2u));
  const V argument = hn::Sub(
      u, hn::Mul(hn::Mul(hn::Mul(set(0.25), k2), field(Field::SevenCosSquaredMinusOne)), sin2u));
  const V k2Cos = hn::Mul(hn::Mul(set(1.5), k2), cosI);
  const V periodicNode = hn::Add(node, hn::Mul(k2Cos, sin2u));
  const V inclinationChange = hn::Mul(hn::Mul(k2Cos, sinI), cos2u);
  const V nk1 = hn::Mul(meanMotion, k1);
  const V radialRate = hn::Sub(rDot, hn::Div(hn::Mul(hn::Mul(nk1, oneMinus), sin2u), set(KE)));
  const V transverseRate = hn::Add(
      rfDot,
      hn::Div(hn::Mul(nk1, hn::Add(hn::Mul(oneMinus, cos2u), hn::Mul(set(1.5), three))), set(KE)));

  // Unit vectors toward the object and along its motion; the state.
  // The angles are reduced again: near a parabola, the short-period terms
  // can grow without bound.
  const V reducedArgument = ExactlyReduced(d, argument);
  const V reducedNode = ExactlyReduced(d, periodicNode);
  const V sinArg = hn::Sin(d, reducedArgument), cosArg = hn::Cos(d, reducedArgument);
  const V sinNode = hn::Sin(d, reducedNode), cosNode = hn::Cos(d, reducedNode);
  V sinIk, cosIk;
  SinCosOfSum(d, sinI, cosI, inclinationChange, sinIk, cosIk);
  const V mx = hn::Mul(hn::Neg(sinNode), cosIk);
  const V my = hn::Mul(cosNode, cosIk);
  const V towardX = hn::Add(hn::Mul(mx, sinArg), hn::Mul(cosNode, cosArg));
  const V towardY = hn::Add(hn::Mul(my, sinArg), hn::Mul(sinNode, cosArg));
  const V towardZ = hn::Mul(sinIk, sinArg);
  const V alongX = hn::Sub(hn::Mul(mx, cosArg), hn::Mul(cosNode, sinArg));
  const V alongY = hn::Sub(hn::Mul(my, cosArg), hn::Mul(sinNode, sinArg));
  const V alongZ = hn::Mul(sinIk, cosArg);

  // Statuses in the scalar path's order of checks; a failed or idle lane
  // gives an empty state.
  V status = hn::IfThenElseZero(hn::Lt(radius, one), set(double(Status::Decayed)));
  status = hn::IfThenElse(semiLatusBad, set(double(Status::SemiLatusRectum)), status);
  status = hn::IfThenElse(eccentricityBad, set(double(Status::MeanEccentricity)), status);
  status = hn::IfThenElse(meanMotionBad, set(double(Status::MeanMotion)), status);
  status = hn::IfThenElse(timeBad, set(double(Status::TimeOutOfRange)), status);
  status = hn::IfThenElseZero(loaded, status);
  const auto empty = hn::Or(hn::Not(loaded), hn::Or(failed, semiLatusBad));
  // (No arrays of vectors: SVE's vectors have no size.)
  const auto store = [&](std::size_t k, V toward, V along) {
    const V position = hn::Mul(hn::Mul(radius, toward), set(EARTH_RADIUS_KM));
    const V velocity = hn::Mul(hn::Add(hn::Mul(radialRate, toward), hn::Mul(transverseRate, along)),
                               set(VELOCITY_KM_S));
    hn::Store(hn::IfThenZeroElse(empty, position), d, buffer[k]);
    hn::Store(hn::IfThenZeroElse(empty, velocity), d, buffer[3 + k]);
  };
  store(0, towardX, alongX);
  store(1, towardY, alongY);
  store(2, towardZ, alongZ);
  hn::Store(status, d, buffer[6]);
  for (std::size_t k = 0; k < used; ++k) {
    PropagationResult& out = results[i + k];
    out.status = Status(int(buffer[6][k]));
    for (std::size_t j = 0; j < 3; ++j) {
      out.state.position[j] = buffer[j][k];
      out.state.velocity[j] = buffer[3 + j][k];
    }
  }
}

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
// Without SIMD one lane at a time through the scalar path: the library's
// sine and cosine beat Highway's on one lane, and the results are the same.
void PropagateRecord(const Record& record, const double* minutes, PropagationResult* results) {
  Model model;
  for (std::size_t lane = 0; lane < record.lanes; ++lane) {
    const auto value = [&](Field f) {
      return record.fields[std::size_t(f) * record.stride + lane];
    };
    if (!(value(Field::Loaded) > 0.0)) {
      results[lane] = PropagationResult{};
      continue;
    }
    model.drag.simplified = value(Field::Simplified) != 0.0;
    forEachValue(model, [&](Field f, double& member) { member = value(f); });
    results[lane] = propagate(model, minutes[lane]);
  }
}
#else
void PropagateRecord(const Record& record, const double* minutes, PropagationResult* results) {
  const hn::ScalableTag<double> d;
  const std::size_t width = hn::Lanes(d);
  std::size_t i = 0;
  for (; i < record.lanes && i + width <= record.stride; i += width)
    PropagateVector(d, record, i, minutes, results);
  // Only where the vectors are wider than the record's padding.
  const hn::CappedTag<double, 1> single;
  for (; i < record.lanes; ++i) PropagateVector(single, record, i, minutes, results);
}
#endif

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace korvel::sgp4::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace korvel::sgp4::lanes {

HWY_EXPORT(PropagateRecord);
HWY_EXPORT(TargetName);

void propagateRecord(const Record& record, const double* minutes, PropagationResult* results) {
  HWY_DYNAMIC_DISPATCH(PropagateRecord)(record, minutes, results);
}

const char* chosenTarget() { return HWY_DYNAMIC_DISPATCH(TargetName)(); }

}  // namespace korvel::sgp4::lanes
#endif  // HWY_ONCE
