// The perigee distance of the modelled orbit and the test of an orbit that
// has reached the Earth.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "orbit/propagation.h"
#include "support/geostationary.h"
#include "support/iss_record.h"

namespace korvel {
namespace {

// The sample set C2405 (catalogue number 28350), a stage in its last days:
// its decay rate shrinks the orbit by about 80 km a day.
ElementSet decayingStage() {
  ElementSet s;
  s.name = "C2405";
  s.epochYear = 2006;
  s.epochDay = 167.21788666;
  s.inclination = 64.9977f;
  s.rightAscension = 345.613f;
  s.eccentricity = 0.002487f;
  s.argumentOfPerigee = 260.7578f;
  s.meanAnomaly = 99.959f;
  s.meanMotion = 16.47856722;
  s.decayRate = 0.16154492;
  s.epochRevolution = 11649;
  return s;
}

ElementSet eccentric(double meanMotion, float eccentricity) {
  ElementSet s = testing::geostationarySet();
  s.name = "ECC  ";
  s.inclination = 63.4f;
  s.meanMotion = meanMotion;
  s.eccentricity = eccentricity;
  return s;
}

double radius(const InertialPosition& p) {
  return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

TEST(Perigee, DistanceAndTheEarthsRadius) {
  struct Case {
    const char* what;
    ElementSet set;
    double dt;       // days after the epoch
    double perigee;  // km, to 1 km
    bool reached;
  } const cases[] = {
      {"geostationary", testing::geostationarySet(), 0, 42165, false},
      {"ISS at its epoch", testing::issSet(), 0, 6726, false},
      // The negative decay rate raises the orbit a little.
      {"ISS a year on", testing::issSet(), 365, 6731, false},
      {"C2405 at its epoch", decayingStage(), 0, 6507, false},
      {"C2405 a day and a half on", decayingStage(), 1.5, 6382, false},
      {"C2405 just past the Earth's radius", decayingStage(), 1.56, 6377, true},
      {"C2405 two days on", decayingStage(), 2, 6342, true},
      // Eccentric orbits reaching far out: the perigee decides.
      {"perigee 274 km up", eccentric(2.0, 0.75f), 0, 6652.5, false},
      {"perigee below the ground", eccentric(2.0, 0.78f), 0, 5854, true},
  };
  for (const Case& c : cases) {
    const std::optional<Single> perigee = perigeeDistance(c.set, c.set.epochDay + c.dt);
    ASSERT_TRUE(perigee) << c.what;
    EXPECT_NEAR(*perigee, c.perigee, 1) << c.what;
    EXPECT_EQ(orbitHasReachedEarth(c.set, c.set.epochDay + c.dt), c.reached) << c.what;
  }
}

TEST(Perigee, NearestPointOfThePropagatedOrbit) {
  // Over one revolution the propagated radius comes down to the perigee
  // distance and never below it.
  for (const ElementSet& set : {eccentric(2.0, 0.7f), eccentric(2.0, 0.78f), testing::issSet()}) {
    const std::optional<Single> perigee = perigeeDistance(set, set.epochDay);
    ASSERT_TRUE(perigee) << set.name;
    double nearest = 1e9;
    const double period = 1 / set.meanMotion;
    for (int i = 0; i < 20000; ++i) {
      const auto p = propagateSatellite(set, set.epochDay + period * i / 20000);
      ASSERT_TRUE(p) << set.name;
      nearest = std::min(nearest, radius(*p));
    }
    EXPECT_NEAR(nearest, *perigee, 0.5) << set.name;
  }
}

TEST(Perigee, NoneWhereTheSetCannotBePropagated) {
  ElementSet open = eccentric(2.0, 1.0f);
  ElementSet spent = testing::issSet();
  spent.decayRate = -0.01;  // the mean motion reaches 0 after 786 days
  const struct {
    const char* what;
    const ElementSet& set;
    double dt;
  } cases[] = {{"eccentricity 1", open, 0},
               {"empty slot", ElementSet{}, 0},
               {"mean motion spent", spent, 800}};
  for (const auto& c : cases) {
    EXPECT_FALSE(perigeeDistance(c.set, c.set.epochDay + c.dt)) << c.what;
    EXPECT_FALSE(orbitHasReachedEarth(c.set, c.set.epochDay + c.dt)) << c.what;
    EXPECT_FALSE(propagateSatellite(c.set, c.set.epochDay + c.dt)) << c.what;
  }
}

}  // namespace
}  // namespace korvel
