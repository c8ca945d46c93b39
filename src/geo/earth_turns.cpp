#include "geo/earth_turns.h"

#include <cmath>

namespace korvel::passes {

namespace {

constexpr double EARTH_ROTATION_RATE = 7.292115146706979e-5;  // rad/s, as earth_frame's
constexpr double TWO_OVER_PI = 0.63661977236758134308;
// pi / 2 in two parts: the first with its low 19 bits zero, so its product
// with a quarter-turn count below 2^19 is exact; the second is the rest to
// about 1e-26.
constexpr double HALF_PI_HIGH = 1.57079632673412561417e+00;
constexpr double HALF_PI_LOW = 6.07710050650619224932e-11;
constexpr double ROUNDER = 6755399441055744.0;

}  // namespace

void sinesAndCosines(const double* angles, double* sines, double* cosines, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // To within pi / 4 by a whole number of quarter turns, then the
    // series: on |r| <= pi / 4 the first terms left out are below 1e-19.
    // (Rounded to the nearest whole by adding and taking off 1.5 2^52.)
    const double turns = (angles[i] * TWO_OVER_PI + ROUNDER) - ROUNDER;
    const double r = (angles[i] - turns * HALF_PI_HIGH) - turns * HALF_PI_LOW;
    const double r2 = r * r;
    const double s =
        r +
        r * r2 *
            (-1.0 / 6 +
             r2 * (1.0 / 120 +
                   r2 * (-1.0 / 5040 +
                         r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                    r2 * (1.0 / 6227020800 +
                                                          r2 * (-1.0 / 1307674368000 +
                                                                r2 * (1.0 / 355687428096000))))))));
    const double c =
        1 + r2 * (-0.5 +
                  r2 * (1.0 / 24 + r2 * (-1.0 / 720 +
                                         r2 * (1.0 / 40320 +
                                               r2 * (-1.0 / 3628800 +
                                                     r2 * (1.0 / 479001600 +
                                                           r2 * (-1.0 / 87178291200 +
                                                                 r2 * (1.0 / 20922789888000))))))));
    // The quarter: sin(r + q pi / 2) is s, c, -s, -c for q = 0 to 3.
    // (A count out of range, from an angle that is not a number, turned
    // into 0 first: its sine and cosine are not numbers either way.)
    const int quarter = static_cast<int>(std::fabs(turns) < 1e9 ? turns : 0) & 3;
    const double swappedSine = (quarter & 1) ? c : s, swappedCosine = (quarter & 1) ? s : c;
    sines[i] = (quarter & 2) ? -swappedSine : swappedSine;
    cosines[i] = ((quarter + 1) & 2) ? -swappedCosine : swappedCosine;
  }
}

EarthFixedState earthFixedStateTurned(const Vector3& p, const Vector3& v, double c, double s) {
  EarthFixedState state;
  state.position = {c * p[0] + s * p[1], -s * p[0] + c * p[1], p[2]};
  // Seen from the turning Earth the velocity loses omega x r.
  const Vector3 turned = {c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]};
  state.velocity = {turned[0] + EARTH_ROTATION_RATE * state.position[1],
                    turned[1] - EARTH_ROTATION_RATE * state.position[0], turned[2]};
  return state;
}

}  // namespace korvel::passes
