// Vector functions the lanes need beyond Highway's own: angles reduced as
// the scalar propagator reduces them, an exact reduction for the sine and
// cosine of large angles, atan2, and the sine and cosine of a sum.
// Included once per instruction set (the toggle below).
#if defined(KORVEL_SGP4_LANES_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef KORVEL_SGP4_LANES_MATH_INL_H_
#undef KORVEL_SGP4_LANES_MATH_INL_H_
#else
#define KORVEL_SGP4_LANES_MATH_INL_H_
#endif

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "sgp4/wgs72.h"

HWY_BEFORE_NAMESPACE();
namespace korvel::sgp4::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// x - 2 pi trunc(x / 2 pi), operation for operation as reducedAngle.
template <class D, class V>
HWY_INLINE V ReducedAngle(D d, V x) {
  const V twoPi = hn::Set(d, TWO_PI);
  return hn::Sub(x, hn::Mul(twoPi, hn::Trunc(hn::Div(x, twoPi))));
}

// x less the nearest whole number of turns, to about a rounding of pi for
// any |x| below 2^22 turns: 2 pi is split in three parts whose products
// with the number of turns are exact. Highway's sine and cosine hold only
// for |x| up to 39000; the drag terms take them of the unreduced mean
// anomaly, millions of radians a century from the epoch.
template <class D, class V>
HWY_INLINE V ExactlyReduced(D d, V x) {
  constexpr double TWO_PI_HIGH = 0x1.921fb54p+2;        // the first 30 bits of 2 pi
  constexpr double TWO_PI_MIDDLE = 0x1.10b46118p-28;    // the next 30
  constexpr double TWO_PI_LOW = 2.068073192717642e-18;  // the rest
  const V turns = hn::Round(hn::Mul(x, hn::Set(d, 1.0 / TWO_PI)));
  V r = hn::Sub(x, hn::Mul(turns, hn::Set(d, TWO_PI_HIGH)));
  r = hn::Sub(r, hn::Mul(turns, hn::Set(d, TWO_PI_MIDDLE)));
  return hn::Sub(r, hn::Mul(turns, hn::Set(d, TWO_PI_LOW)));
}

// atan2(y, x) from the arctangent of a ratio at most 1, turned into the
// right octant; atan2(0, 0) is 0 as the library's.
template <class D, class V>
HWY_INLINE V Atan2(D d, V y, V x) {
  const V zero = hn::Zero(d);
  const V ax = hn::Abs(x), ay = hn::Abs(y);
  const V big = hn::Max(ax, ay), small = hn::Min(ax, ay);
  const V ratio = hn::IfThenElseZero(hn::Gt(big, zero), hn::Div(small, big));
  V angle = hn::Atan(d, ratio);
  angle = hn::IfThenElse(hn::Gt(ay, ax), hn::Sub(hn::Set(d, PI / 2), angle), angle);
  const auto leftHalf = hn::Lt(hn::CopySign(hn::Set(d, 1.0), x), zero);
  angle = hn::IfThenElse(leftHalf, hn::Sub(hn::Set(d, PI), angle), angle);
  return hn::CopySign(angle, y);
}

// sin(a + d) and cos(a + d) from sin a and cos a, as the scalar path: the
// series to the sixth power for |d| below 0.01, the sine and cosine of d
// for the rest (computed only when a lane needs them).
template <class D, class V>
HWY_INLINE void SinCosOfSum(D d, V sinA, V cosA, V change, V& sinSum, V& cosSum) {
  const V one = hn::Set(d, 1.0);
  const V d2 = hn::Mul(change, change);
  V sinD = hn::Mul(change, hn::Sub(one, hn::Mul(hn::Div(d2, hn::Set(d, 6.0)),
                                                hn::Sub(one, hn::Div(d2, hn::Set(d, 20.0))))));
  V cosD =
      hn::Sub(one, hn::Mul(hn::Div(d2, hn::Set(d, 2.0)),
                           hn::Sub(one, hn::Mul(hn::Div(d2, hn::Set(d, 12.0)),
                                                hn::Sub(one, hn::Div(d2, hn::Set(d, 30.0)))))));
  const auto small = hn::Lt(hn::Abs(change), hn::Set(d, 0.01));
  if (!hn::AllTrue(d, small)) {
    const V reduced = ExactlyReduced(d, change);
    sinD = hn::IfThenElse(small, sinD, hn::Sin(d, reduced));
    cosD = hn::IfThenElse(small, cosD, hn::Cos(d, reduced));
  }
  sinSum = hn::Add(hn::Mul(sinA, cosD), hn::Mul(cosA, sinD));
  cosSum = hn::Sub(hn::Mul(cosA, cosD), hn::Mul(sinA, sinD));
}

}  // namespace korvel::sgp4::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // KORVEL_SGP4_LANES_MATH_INL_H_
