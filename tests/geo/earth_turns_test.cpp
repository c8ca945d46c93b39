// The turn of many states at once agrees with the one of each alone: the
// sines and cosines to two units in the last place over the angles the
// sidereal clock gives (and negative ones, and each quarter's edges), the
// states to the rounding of their parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geo/earth_frame.h"
#include "geo/earth_turns.h"

namespace korvel::passes {
namespace {

TEST(EarthTurns, SinesAndCosinesAgreeWithTheLibrary) {
  std::vector<double> angles;
  for (int q = -40; q <= 40; ++q) {
    const double edge = q * std::numbers::pi / 4;
    for (const double a : {edge, std::nextafter(edge, 1e9), std::nextafter(edge, -1e9)})
      angles.push_back(a);
  }
  angles.insert(angles.end(), {0.0, -0.0, 1e-300, -1e-20, 9999.0, -9999.0});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> spread(-20, 20);
  for (int i = 0; i < 100000; ++i) angles.push_back(spread(random));
  std::vector<double> sines(angles.size()), cosines(angles.size());
  sinesAndCosines(angles.data(), sines.data(), cosines.data(), angles.size());
  // Not a number in, not a number out, whatever the other lanes hold.
  double outside[] = {1.0, nan, INFINITY, 2.0}, outSines[4], outCosines[4];
  sinesAndCosines(outside, outSines, outCosines, 4);
  for (int i : {1, 2}) EXPECT_TRUE(std::isnan(outSines[i]) && std::isnan(outCosines[i])) << i;
  EXPECT_NEAR(outSines[3], std::sin(2.0), 1e-15);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // Two units in the last place of a value of size 1, and of the value.
    const auto close = [](double x, double y) {
      return std::fabs(x - y) <=
             2 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(y), 0.5);
    };
    EXPECT_PRED2(close, sines[i], std::sin(angles[i])) << angles[i];
    EXPECT_PRED2(close, cosines[i], std::cos(angles[i])) << angles[i];
  }
}

TEST(EarthTurns, StatesAsTurnedOneAtATime) {
  const Vector3 p = {-4400.5, 3100.25, 4200.125}, v = {-3.5, -5.25, 3.75};
  for (const double angle : {0.0, 1.0, 2.5, 4.0, 6.2, 12.0}) {
    double s = 0, c = 0;
    sinesAndCosines(&angle, &s, &c, 1);
    const EarthFixedState lanes = earthFixedStateTurned(p, v, c, s);
    const EarthFixedState alone = earthFixedStateAt(p, v, angle);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(lanes.position[k], alone.position[k], 1e-11) << angle;
      EXPECT_NEAR(lanes.velocity[k], alone.velocity[k], 1e-14) << angle;
    }
  }
}

}  // namespace
}  // namespace korvel::passes
