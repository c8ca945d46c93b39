// The cheap angle bounds of the search's proofs are never above the true
// angle and at most a few nanoradians below it, in every quadrant, at the
// turns of their series and near the angles where the arccosine is poor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "passes/search/common/angle_below.h"

namespace korvel::passes {
namespace {

constexpr double MOST_BELOW = 2 * ANGLE_BELOW_SLACK;

void expectBelow(double y, double x) {
  const double truth = std::atan2(y, x), bound = atan2Below(y, x);
  EXPECT_LE(bound, truth) << "y " << y << " x " << x;
  EXPECT_GE(bound, truth - MOST_BELOW) << "y " << y << " x " << x;
}

TEST(AngleBelow, Atan2InEveryQuadrantAndAtTheSeriesTurns) {
  const double t8 = std::tan(std::numbers::pi / 8);
  const double cases[][2] = {{0, 1},
                             {0, -1},
                             {-0.0, -1},
                             {1, 0},
                             {-1, 0},
                             {1, 1},
                             {-1, -1},
                             {t8, 1},
                             {1, t8},
                             {-t8, -1},
                             {std::nextafter(t8, 1), 1},
                             {1e-300, 1},
                             {1, 1e-300},
                             {3e200, -2},
                             {-2, 5e-200},
                             {0.7, -0.7000001}};
  for (const auto& c : cases) expectBelow(c[0], c[1]);
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
  std::uniform_real_distribution<double> size(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    const double a = angle(random), r = std::exp(size(random));
    expectBelow(r * std::sin(a), r * std::cos(a));
  }
  EXPECT_TRUE(std::isnan(atan2Below(NAN, 1)));
  EXPECT_LE(atan2Below(INFINITY, -INFINITY), 0.75 * std::numbers::pi);
}

TEST(AngleBelow, AngleBetweenDirectionsAgainstTheArccosine) {
  std::mt19937_64 random(9);
  std::normal_distribution<double> part(0, 1);
  for (int i = 0; i < 100000; ++i) {
    Vector3 u = {part(random), part(random), part(random)};
    u = (1 / norm(u)) * u;
    // Near the direction, opposite it and anywhere, at orbit distances.
    const double lean = i % 3 == 0 ? 1e-6 : 1;
    const double side = i % 3 == 1 ? -1 : 1;
    const Vector3 off = {part(random), part(random), part(random)};
    const Vector3 v = 7000 * (side * u + lean * off);
    const double truth = std::acos(std::clamp(dot(u, v) / norm(v), -1.0, 1.0));
    const double bound = angleBelow(u, v);
    // The arccosine of a rounded cosine is off by up to 2e-8 near 0 and pi.
    const double rounding = lean < 1 ? 3e-8 : 1e-14;
    EXPECT_LE(bound, truth + rounding) << i;
    EXPECT_GE(bound, truth - MOST_BELOW - rounding) << i;
  }
}

}  // namespace
}  // namespace korvel::passes
