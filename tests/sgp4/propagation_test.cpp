// The propagator's contract beyond the verification run: the resonance
// cache changes no result, times and sets it refuses, which sets are deep
// space and what their copies share, and the sidereal angle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "sgp4/sgp4.h"

namespace korvel::sgp4 {
namespace {

// A 12-hour resonant Molniya set and a 24-hour resonant geostationary set.
const char* const MOLNIYA[] = {
    "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
    "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656"};
const char* const GEOSTATIONARY[] = {
    "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
    "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891"};
const char* const ISS[] = {"1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993",
                           "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106"};

TwoLineElements setOf(const char* const lines[2]) {
  std::string problem;
  const auto set = parseTwoLineElements("", lines[0], lines[1], &problem);
  EXPECT_TRUE(set) << problem;
  return set.value_or(TwoLineElements{});
}

// Whatever order the times come in (on, back, across the epoch, again),
// a cached integration gives exactly what one from the epoch gives.
TEST(Propagation, ResonanceCacheChangesNoResult) {
  const double times[] = {0,     100,      3000, 10000, 10000, 5000, 20000.5,
                          -2000, -9000.25, -700, 719.9, 720,   1e5,  30};
  for (const char* const* lines : {MOLNIYA, GEOSTATIONARY}) {
    SCOPED_TRACE(lines[0]);
    const Initialised init = initialise(setOf(lines));
    ASSERT_EQ(init.status, Status::Ok);
    ResonanceCache cache;
    for (double t : times) {
      const PropagationResult fresh = propagate(init.model, t);
      const PropagationResult cached = propagate(init.model, t, cache);
      ASSERT_EQ(fresh.status, Status::Ok) << t;
      ASSERT_EQ(cached.status, Status::Ok) << t;
      EXPECT_EQ(fresh.state.position, cached.state.position) << t;
      EXPECT_EQ(fresh.state.velocity, cached.state.velocity) << t;
    }
  }
}

// A sub-orbital set propagates until the object meets the earth.
TEST(Propagation, SubOrbitalSetDecays) {
  TwoLineElements set = setOf(ISS);
  set.eccentricity = 0.5;  // perigee half an earth radius deep
  set.meanAnomaly = 180;
  const Initialised init = initialise(set);
  ASSERT_EQ(init.status, Status::Ok);
  EXPECT_EQ(propagate(init.model, 46).status, Status::Decayed);  // half an orbit on, at perigee
}

TEST(Propagation, RefusedTimes) {
  const Initialised init = initialise(setOf(GEOSTATIONARY));
  const double inf = std::numeric_limits<double>::infinity();
  for (double t : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e9, -6e7})
    EXPECT_EQ(propagate(init.model, t).status, Status::TimeOutOfRange) << t;
  EXPECT_EQ(propagate(init.model, 5e7).status, Status::Ok);  // 95 years
}

TEST(Propagation, RefusedSets) {
  struct Case {
    const char* what;
    double meanMotion;
    double eccentricity;
    Status status;
  };
  const Case cases[] = {{"mean motion 0", 0, 0.001, Status::MeanMotion},
                        {"negative mean motion", -1, 0.001, Status::MeanMotion},
                        {"eccentricity 1", 15, 1, Status::MeanEccentricity},
                        {"negative eccentricity", 15, -0.1, Status::MeanEccentricity},
                        {"eccentricity not a number", 15, std::nan(""), Status::MeanEccentricity}};
  for (const Case& c : cases) {
    TwoLineElements set = setOf(ISS);
    set.meanMotion = c.meanMotion;
    set.eccentricity = c.eccentricity;
    EXPECT_EQ(initialise(set).status, c.status) << c.what;
  }
}

// Periods of 225 minutes or more (6.4 rev/day) are deep space.
TEST(Propagation, DeepSpaceFromThePeriod) {
  const std::pair<double, bool> cases[] = {
      {15.5, false}, {6.5, false}, {6.3, true}, {2.0, true}, {1.0027, true}};
  for (const auto& [revolutionsPerDay, deep] : cases) {
    TwoLineElements set = setOf(ISS);
    set.meanMotion = revolutionsPerDay;
    const Initialised init = initialise(set);
    ASSERT_EQ(init.status, Status::Ok) << revolutionsPerDay;
    EXPECT_EQ(isDeepSpace(init.model), deep) << revolutionsPerDay;
  }
}

// A deep-space model's terms are held apart and shared by its copies: a
// copy that outlives the model it was made from propagates as that did.
TEST(Propagation, CopiesOfADeepSpaceModel) {
  for (const char* const* lines : {MOLNIYA, GEOSTATIONARY, ISS}) {
    SCOPED_TRACE(lines[0]);
    auto made = std::make_unique<Initialised>(initialise(setOf(lines)));
    ASSERT_EQ(made->status, Status::Ok);
    const PropagationResult first = propagate(made->model, 4321.5);
    const Model copy = made->model;
    made.reset();
    const PropagationResult again = propagate(copy, 4321.5);
    ASSERT_EQ(again.status, first.status);
    EXPECT_EQ(again.state.position, first.state.position);
    EXPECT_EQ(again.state.velocity, first.state.velocity);
    EXPECT_EQ(copy.deep != nullptr, isDeepSpace(copy));
  }
}

TEST(SiderealAngle, KnownValuesAndRange) {
  constexpr double RADIANS_PER_SECOND_OF_TIME = 3.14159265358979323846 / 43200.0;
  // J2000.0: 18h 41m 50.54841s; 2000 January 1, 0h UT1: 6h 39m 52.2707s.
  EXPECT_NEAR(greenwichSiderealAngle(2451545.0),
              (18 * 3600 + 41 * 60 + 50.54841) * RADIANS_PER_SECOND_OF_TIME, 1e-9);
  EXPECT_NEAR(greenwichSiderealAngle(2451544.5),
              (6 * 3600 + 39 * 60 + 52.2707) * RADIANS_PER_SECOND_OF_TIME, 1e-8);
  for (double jd = 2433281.5; jd < 2470000.0; jd += 1234.567) {
    const double angle = greenwichSiderealAngle(jd);
    EXPECT_GE(angle, 0.0) << jd;
    EXPECT_LT(angle, 2 * 3.14159265358979323846) << jd;
  }
}

}  // namespace
}  // namespace korvel::sgp4
