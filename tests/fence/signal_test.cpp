// The signal estimate: decibels below the best return, cut to tenths.
#include "fence/signal.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(Signal, DecibelsBelowTheBestReturnCutToTenths) {
  struct Case {
    Single rangeA, rangeB, db;
  } const cases[] = {
      {1000, 1000, -16.6f},
      {3000, 3000, -35.7f},
      {3000, 1000, -26.2f},  // ratio 0.0024444: -26.118 cut down, not rounded
      {100, 100, 23.4f},     // close ranges give a ratio above 1
  };
  for (const Case& c : cases) EXPECT_EQ(signalDb(c.rangeA, c.rangeB), c.db) << c.rangeA;
  EXPECT_EQ(decibelsOfRatio(1.0f), 0.0f);
  EXPECT_EQ(decibelsOfRatio(0.022f), -16.6f);
}

}  // namespace
}  // namespace korvel
