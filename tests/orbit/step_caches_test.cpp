// What a step remembers of the steps before it (the terms of a set's
// inclination, eccentricity and semi-major axis, the sidereal angle of its
// epoch year, the present day of a clock reading, a site's geometry) never
// shows in a result: computations interleaved on one thread give the same
// bits as each one made alone on a thread of its own, where nothing is
// remembered yet.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "orbit/look_angles.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "support/geostationary.h"
#include "support/iss_record.h"

namespace korvel {
namespace {

// Every value of a computation as bits, so that two equal-looking results
// that differ in the last bit or the sign of a zero differ here.
struct Outcome {
  std::vector<std::uint64_t> bits;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
  for (std::uint64_t b : o.bits) *out << std::hex << b << ' ';
}

void add(Outcome& o, Single v) { o.bits.push_back(std::bit_cast<std::uint32_t>(v)); }
void add(Outcome& o, Double v) { o.bits.push_back(std::bit_cast<std::uint64_t>(v)); }

struct Computation {
  ElementSet set;
  Single latitude, longitude, utcOffset, timeOffset;
  LocalTime clock;
};

Outcome outcomeOf(const Computation& c) {
  Outcome o;
  Clock clock;
  clock.fixed = c.clock;
  const Double t = dayOfEpochYear(clock, c.set.epochYear, c.utcOffset, c.timeOffset);
  add(o, t);
  const std::optional<InertialPosition> p = propagateSatellite(c.set, t);
  o.bits.push_back(p.has_value());
  if (p) {
    add(o, p->x);
    add(o, p->y);
    add(o, p->z);
  }
  o.bits.push_back(orbitHasReachedEarth(c.set, t));
  add(o, siderealAngle(c.set.epochYear, t));
  const std::optional<LookAngles> look =
      computeLookAngles(c.set, c.latitude, c.longitude, clock, c.utcOffset, c.timeOffset);
  o.bits.push_back(look.has_value());
  if (look) {
    add(o, look->azimuth);
    add(o, look->elevation);
    add(o, look->range);
  }
  return o;
}

Outcome aloneOnAFreshThread(const Computation& c) {
  Outcome o;
  std::thread([&] { o = outcomeOf(c); }).join();
  return o;
}

Single nextUp(Single v) { return std::nextafter(v, 1e30f); }

TEST(StepCaches, InterleavedComputationsGiveTheBitsOfFreshOnes) {
  const ElementSet iss = testing::issSet();
  ElementSet tilted = iss;  // one float step more inclination
  tilted.inclination = nextUp(iss.inclination);
  ElementSet rounder = iss;  // one float step more eccentricity
  rounder.eccentricity = nextUp(iss.eccentricity);
  ElementSet circular = iss;
  circular.eccentricity = 0;
  ElementSet negativeZero = iss;  // -0 is not 0 to the caches
  negativeZero.eccentricity = -0.0f;
  ElementSet nextYear = iss;
  nextYear.epochYear = 2009;
  ElementSet later = iss;  // one float step more mean anomaly
  later.meanAnomaly = nextUp(iss.meanAnomaly);
  ElementSet halfTurn = iss;
  halfTurn.epochRevolution = iss.epochRevolution + 0.5f;  // half a turn on
  ElementSet decaying = iss;  // the perigee reaches the Earth within days
  decaying.decayRate = 0.05;
  const ElementSet geo = testing::geostationarySet();

  const LocalTime noon{2008, 9, 20, 12, 0, 0, 0};
  const LocalTime nextSecond{2008, 9, 20, 12, 0, 1, 0};
  const LocalTime nextDay{2008, 9, 21, 12, 0, 0, 0};
  const std::vector<Computation> computations = {
      {iss, 33.54f, 98.76f, -5, 0, noon},
      {iss, 33.54f, 98.76f, -5, 0.25f, noon},  // a semi-major axis later
      {tilted, 33.54f, 98.76f, -5, 0.25f, noon},
      {rounder, 33.54f, 98.76f, -5, 0.25f, noon},
      {circular, 33.54f, 98.76f, -5, 0.25f, noon},
      {negativeZero, 33.54f, 98.76f, -5, 0.25f, noon},
      {later, 33.54f, 98.76f, -5, 0.25f, noon},
      {halfTurn, 33.54f, 98.76f, -5, 0.25f, noon},
      {iss, 39, 76.5f, -5, 0.25f, noon},  // another site
      {iss, 39, 76.5f, -4, 0.25f, noon},  // another UTC offset
      {iss, 39, 76.5f, -4, 0.25f, nextSecond},
      {iss, 39, 76.5f, -4, 0.25f, nextDay},
      {nextYear, 39, 76.5f, -4, 0.25f, nextDay},
      {decaying, 33.54f, 98.76f, -5, 3, noon},
      {decaying, 33.54f, 98.76f, -5, 30, noon},
      {geo, 33.54f, 98.76f, -5, 0, noon},
      {iss, 33.54f, 98.76f, -5, 0, noon},  // the first again, after all others
  };
  std::vector<Outcome> interleaved;
  for (const Computation& c : computations) interleaved.push_back(outcomeOf(c));
  for (std::size_t i = 0; i < computations.size(); ++i)
    EXPECT_EQ(interleaved[i], aloneOnAFreshThread(computations[i])) << "computation " << i;
  // The cases differ where they should: each changed input shows (a
  // negative zero eccentricity gives what a zero one gives).
  for (std::size_t i = 1; i + 1 < computations.size(); ++i)
    if (i != 5) {
      EXPECT_NE(interleaved[i], interleaved[i - 1]) << i;
    }
  EXPECT_EQ(interleaved[5], interleaved[4]);
  EXPECT_EQ(interleaved.back(), interleaved.front());
}

}  // namespace
}  // namespace korvel
