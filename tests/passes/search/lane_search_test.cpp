// The search through propagator lanes against each object searched alone:
// the verification sets moved to one epoch (near-earth and deep-space,
// some of whose models give up within the days searched) give the same
// crossings of a plane and windows of a sector to a millisecond and the
// same ends, and the lanes the same results bit for bit on any number of
// threads. The path switch reads its
// environment variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "passes/objects/transmitter.h"
#include "passes/search/lane_search.h"
#include "passes/search/parallel_search.h"
#include "sgp4/two_line_elements.h"

namespace korvel::passes {
namespace {

constexpr double START = 1704326400.0;  // 2024-01-04T00:00:00Z
constexpr double DAYS = 2;

// Every set of SGP4-VER.TLE (checksums recomputed: three hand-made sets
// carry wrong ones) eight times, with its epoch moved to moments in the
// day before START: more near-earth objects than a thread's lanes.
std::vector<TrackedObject> verificationObjects() {
  std::ifstream file(std::string(KORVEL_TEST_DATA) + "/SGP4-VER.TLE");
  std::vector<TrackedObject> objects;
  std::vector<std::string> pair;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 69 || line[0] == '#') continue;
    line[68] = static_cast<char>('0' + sgp4::lineChecksum(line));
    pair.push_back(line.substr(0, 69));
    if (pair.size() < 2) continue;
    std::optional<sgp4::TwoLineElements> set = sgp4::parseTwoLineElements("", pair[0], pair[1]);
    pair.clear();
    if (!set) continue;
    set->epochYear = 2024;
    for (int copy = 0; copy < 8; ++copy) {
      set->epochDay = 3.1 + 0.1 * copy + 0.003 * static_cast<double>(objects.size());
      // The last copy near the equator, out of the observer's sight: its
      // search is one state at the end, unless its model gives up.
      if (copy == 7) set->inclination = 3;
      const MadeObject made = objectOfTwoLine(*set, ModelKind::Sgp4);
      if (made.object) objects.push_back(*made.object);
    }
  }
  return objects;
}

struct Found {
  SearchResult result;
  std::size_t propagations = 0;
};

// The fence seen from near its middle, GRAVES from Brussels.
const GeodeticSite FENCE_OBSERVER{39, -76.5, 0};
const GeodeticSite GRAVES_OBSERVER{50.85, 4.35, 0};

Found searched(const std::vector<TrackedObject>& objects, PropagatorPath path, unsigned threads,
               double minimumElevation, const Transmitter& transmitter = fenceTransmitter(),
               const GeodeticSite& observer = FENCE_OBSERVER) {
  SearchSetup setup = makeSearchSetup(transmitter, observer, minimumElevation);
  setup.propagator = path;
  SearchState state = searchStateFor(objects.size(), START);
  SearchProgress progress;
  const double end = START + DAYS * 86400;
  Found run{searchObjects(objects, state, setup, START, end, end, threads, progress, {}), 0};
  run.propagations = progress.propagations;
  return run;
}

// Some models give up: their ends are found the same way, and one call per
// lane and moment makes about as many calls as each object alone.
void expectTheSameEndsAndCalls(const Found& lanes, const Found& scalar) {
  ASSERT_FALSE(scalar.result.ends.empty());
  ASSERT_EQ(lanes.result.ends.size(), scalar.result.ends.size());
  for (std::size_t i = 0; i < scalar.result.ends.size(); ++i) {
    EXPECT_EQ(lanes.result.ends[i].object, scalar.result.ends[i].object);
    EXPECT_EQ(lanes.result.ends[i].end, scalar.result.ends[i].end);
    EXPECT_NEAR(lanes.result.ends[i].time, scalar.result.ends[i].time, 1e-3);
  }
  EXPECT_NEAR(static_cast<double>(lanes.propagations), static_cast<double>(scalar.propagations),
              0.01 * static_cast<double>(scalar.propagations));
}

TEST(LaneSearch, FindsWhatEachObjectSearchedAloneFinds) {
  const std::vector<TrackedObject> objects = verificationObjects();
  std::size_t inLanes = 0;
  const SearchSetup batch = makeSearchSetup(fenceTransmitter(), {39, -76.5, 0}, 0);
  for (const TrackedObject& o : objects) inLanes += searchedInLanes(o, batch) ? 1U : 0U;
  ASSERT_GT(inLanes, 2 * LANES_PER_THREAD);
  ASSERT_GT(objects.size() - inLanes, 20U);
  // The observer's cut low, so that many crossings are refined.
  for (const double cut : {0.0, -90.0}) {
    SCOPED_TRACE(cut);
    const Found scalar = searched(objects, PropagatorPath::Scalar, 1, cut);
    const Found lanes = searched(objects, PropagatorPath::Batch, 1, cut);
    ASSERT_GT(scalar.result.crossings.size(), 100U);
    ASSERT_EQ(lanes.result.crossings.size(), scalar.result.crossings.size());
    for (std::size_t i = 0; i < scalar.result.crossings.size(); ++i) {
      const PassCrossing& a = lanes.result.crossings[i];
      const PassCrossing& b = scalar.result.crossings[i];
      EXPECT_EQ(a.object, b.object) << i;
      EXPECT_EQ(a.beam, b.beam) << i;
      EXPECT_NEAR(a.time, b.time, 1e-3) << i;
      EXPECT_NEAR(a.fromObserver.range, b.fromObserver.range, 1e-3) << i;
    }
    expectTheSameEndsAndCalls(lanes, scalar);
  }
}

TEST(LaneSearch, SectorWindowsAsEachObjectSearchedAlone) {
  const std::vector<TrackedObject> objects = verificationObjects();
  for (const double cut : {0.0, -90.0}) {
    SCOPED_TRACE(cut);
    const Found scalar =
        searched(objects, PropagatorPath::Scalar, 1, cut, gravesTransmitter(), GRAVES_OBSERVER);
    const Found lanes =
        searched(objects, PropagatorPath::Batch, 1, cut, gravesTransmitter(), GRAVES_OBSERVER);
    ASSERT_GT(scalar.result.windows.size(), 100U);
    ASSERT_EQ(lanes.result.windows.size(), scalar.result.windows.size());
    for (std::size_t i = 0; i < scalar.result.windows.size(); ++i) {
      const IlluminationWindow& a = lanes.result.windows[i];
      const IlluminationWindow& b = scalar.result.windows[i];
      EXPECT_EQ(a.object, b.object) << i;
      // The edges are refined to a hundredth of a second, the peak to a
      // tenth.
      EXPECT_NEAR(a.start, b.start, 0.01) << i;
      EXPECT_NEAR(a.peak, b.peak, 0.1) << i;
      EXPECT_NEAR(a.end, b.end, 0.01) << i;
      EXPECT_EQ(a.litSeconds.has_value(), b.litSeconds.has_value()) << i;
    }
    expectTheSameEndsAndCalls(lanes, scalar);
  }
}

TEST(LaneSearch, TheSameOnAnyNumberOfThreads) {
  const std::vector<TrackedObject> objects = verificationObjects();
  const Found one = searched(objects, PropagatorPath::Batch, 1, -90);
  for (const unsigned threads : {2U, 5U}) {
    const Found more = searched(objects, PropagatorPath::Batch, threads, -90);
    EXPECT_EQ(more.propagations, one.propagations);
    ASSERT_EQ(more.result.crossings.size(), one.result.crossings.size());
    for (std::size_t i = 0; i < one.result.crossings.size(); ++i) {
      EXPECT_EQ(more.result.crossings[i].object, one.result.crossings[i].object) << i;
      EXPECT_EQ(more.result.crossings[i].time, one.result.crossings[i].time) << i;
    }
  }
  const Found sector =
      searched(objects, PropagatorPath::Batch, 1, -90, gravesTransmitter(), GRAVES_OBSERVER);
  const Found sectorOnFive =
      searched(objects, PropagatorPath::Batch, 5, -90, gravesTransmitter(), GRAVES_OBSERVER);
  EXPECT_EQ(sectorOnFive.propagations, sector.propagations);
  ASSERT_EQ(sectorOnFive.result.windows.size(), sector.result.windows.size());
  for (std::size_t i = 0; i < sector.result.windows.size(); ++i) {
    EXPECT_EQ(sectorOnFive.result.windows[i].object, sector.result.windows[i].object) << i;
    EXPECT_EQ(sectorOnFive.result.windows[i].start, sector.result.windows[i].start) << i;
    EXPECT_EQ(sectorOnFive.result.windows[i].end, sector.result.windows[i].end) << i;
  }
}

TEST(LaneSearch, PathFromTheEnvironment) {
  struct Case {
    const char* value;  // nullptr: unset
    PropagatorPath path;
    bool error;
  };
  const Case cases[] = {
      {nullptr, PropagatorPath::Batch, false}, {"", PropagatorPath::Batch, false},
      {"batch", PropagatorPath::Batch, false}, {"scalar", PropagatorPath::Scalar, false},
      {"Scalar", PropagatorPath::Batch, true}, {"simd", PropagatorPath::Batch, true},
  };
  const char* before = std::getenv("KORVEL_PROPAGATOR");
  const std::string saved = before ? before : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value) {
      setenv("KORVEL_PROPAGATOR", c.value, 1);
    } else {
      unsetenv("KORVEL_PROPAGATOR");
    }
    const PropagatorChoice choice = propagatorFromEnvironment();
    if (c.error) {
      EXPECT_NE(choice.error.find("KORVEL_PROPAGATOR '" + std::string(c.value) + "'"),
                std::string::npos)
          << choice.error;
      EXPECT_NE(choice.error.find("batch or scalar"), std::string::npos) << choice.error;
    } else {
      EXPECT_EQ(choice.error, "");
      EXPECT_EQ(choice.path, c.path);
    }
  }
  if (before) {
    setenv("KORVEL_PROPAGATOR", saved.c_str(), 1);
  } else {
    unsetenv("KORVEL_PROPAGATOR");
  }
}

}  // namespace
}  // namespace korvel::passes
