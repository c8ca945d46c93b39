// The batch propagator against the scalar one, on every instruction set this
// build holds and this machine runs: the same status in every lane and
// states within 1e-12 relative, for the near-earth sets of the verification
// run at its listed times and of a made-up catalogue from the epoch to a
// century, lanes at different times, idle lanes, refused times and failing
// orbits beside good ones, lane counts that are no multiple of the vector.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "sgp4/lanes/propagator_lanes.h"
#include "sgp4/longest_span.h"
#include "sgp4/sgp4.h"
#include "sgp4/two_line_fixture.h"

namespace korvel::sgp4 {
namespace {

constexpr double RELATIVE = 1e-12;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct LaneSet {
  std::string catalog;
  Model model;
  double start = 0, stop = 0, step = 0;  // minutes from the epoch
  // False for an orbit so near a parabola that its state takes a rounding
  // of a sine a thousand times larger: only its statuses are compared.
  bool wellConditioned = true;
};

// Near-earth sets of a file of two-line pairs; the verification file's
// runs follow line 2, and three of its hand-made sets carry wrong checksum
// digits, so each checksum is recomputed.
std::vector<LaneSet> nearEarthSets(const std::string& path) {
  std::ifstream file(path);
  std::vector<LaneSet> runs;
  std::string first;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 69 || (line[0] != '1' && line[0] != '2')) continue;
    line[68] = char('0' + lineChecksum(line));
    if (line[0] == '1') {
      first = line;
      continue;
    }
    const auto set = parseTwoLineElements("", first, line);
    if (!set) continue;
    const Initialised init = initialise(*set);
    if (init.status != Status::Ok || !PropagatorLanes::accepts(init.model)) continue;
    LaneSet run{set->catalog, init.model};
    std::istringstream(line.substr(69)) >> run.start >> run.stop >> run.step;
    runs.push_back(run);
  }
  return runs;
}

const std::vector<LaneSet>& verificationRuns() {
  static const auto runs = nearEarthSets(std::string(KORVEL_TEST_DATA) + "/SGP4-VER.TLE");
  return runs;
}

// The space station's set made eccentric, with a negative drag term that
// makes its eccentricity grow: about 113 days on the semi-latus rectum
// turns negative now and then, and 2 days later the mean eccentricity
// reaches 1.
LaneSet growingEccentricity() {
  auto set = parseTwoLineElements("", ISS_1, ISS_2);
  set->eccentricity = 0.5;
  set->argumentOfPerigee = 270.0;
  set->meanMotion = 7.0;
  set->bstar = -0.5;
  const Initialised init = initialise(*set);
  EXPECT_EQ(init.status, Status::Ok);
  EXPECT_TRUE(PropagatorLanes::accepts(init.model));
  return {"eccentric", init.model, 163000.0, 165800.0, 20.0, false};
}

const std::vector<LaneSet>& catalogue() {
  static const auto runs = nearEarthSets(KORVEL_LANES_CATALOGUE);
  return runs;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

double length(const std::array<double, 3>& a) { return std::hypot(a[0], a[1], a[2]); }

// Lanes holding `models` (null: idle) propagated to `minutes`, each lane
// checked against the scalar propagator (an idle lane: an empty result) and
// against itself alone in a propagator: bit for bit, whatever its
// neighbours do (Kepler's loop going on for them, say).
// Returns how many lanes gave each status.
std::vector<int> expectAgreement(const PropagatorLanes& lanes,
                                 const std::vector<const LaneSet*>& models,
                                 const std::vector<double>& minutes, const std::string& where) {
  std::vector<PropagationResult> got(lanes.size());
  lanes.propagate(minutes.data(), got.data());
  std::vector<int> statuses(8, 0);
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    const PropagationResult want =
        models[lane] ? propagate(models[lane]->model, minutes[lane]) : PropagationResult{};
    const PropagationResult& have = got[lane];
    const std::string what = where + ", lane " + std::to_string(lane) +
                             (models[lane] ? " (" + models[lane]->catalog + ")" : " (idle)") +
                             " at " + std::to_string(minutes[lane]) + " min, status " +
                             std::to_string(int(want.status));
    ++statuses[std::size_t(want.status)];
    EXPECT_EQ(int(have.status), int(want.status)) << what;
    if (models[lane]) {
      PropagatorLanes alone(1);
      alone.load(0, models[lane]->model);
      PropagationResult single;
      alone.propagate(&minutes[lane], &single);
      EXPECT_EQ(have.state.position, single.state.position) << what << ", alone";
      EXPECT_EQ(have.state.velocity, single.state.velocity) << what << ", alone";
      if (!models[lane]->wellConditioned) continue;
    }
    const auto& [p, v] = want.state;
    EXPECT_LE(distance(have.state.position, p), RELATIVE * length(p)) << what;
    EXPECT_LE(distance(have.state.velocity, v), RELATIVE * length(v)) << what;
  }
  return statuses;
}

class LanesOnTarget : public testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

TEST_P(LanesOnTarget, RunsOnTheTargetChosen) {
  EXPECT_STREQ(PropagatorLanes::target(), hwy::TargetName(GetParam()));
}

// Every near-earth verification run in its own lane, stepped through its
// listed times together (a finished run stays at its last time); the runs
// that end in a failure fail there beside the others, and so does a
// hand-made set.
TEST_P(LanesOnTarget, VerificationRunsAtTheirListedTimes) {
  std::vector<LaneSet> runs = verificationRuns();
  ASSERT_GE(runs.size(), 8u);
  runs.insert(runs.begin() + 3, growingEccentricity());
  PropagatorLanes lanes(runs.size());
  std::vector<const LaneSet*> models;
  for (std::size_t lane = 0; lane < runs.size(); ++lane) {
    lanes.load(lane, runs[lane].model);
    models.push_back(&runs[lane]);
  }
  std::vector<int> failures(8, 0);
  for (int k = 0;; ++k) {
    std::vector<double> minutes;
    bool running = false;
    for (const LaneSet& run : runs) {
      const double t = run.start + k * run.step;
      running = running || t < run.stop;
      minutes.push_back(std::min(t, run.stop));
    }
    if (!running) break;
    const auto statuses = expectAgreement(lanes, models, minutes, "step " + std::to_string(k));
    for (std::size_t s = 1; s < statuses.size(); ++s) failures[s] += statuses[s];
  }
  EXPECT_GT(failures[std::size_t(Status::Decayed)], 0);
  EXPECT_GT(failures[std::size_t(Status::MeanEccentricity)], 0);
  EXPECT_GT(failures[std::size_t(Status::SemiLatusRectum)], 0);
}

// The catalogue's near-earth sets (more lanes than a multiple of the
// vector), each lane at its own time spread around a distance from the
// epoch; decades on, drag has brought many down.
TEST_P(LanesOnTarget, CatalogueFromTheEpochToACentury) {
  const struct {
    const char* name;
    double minutes;
  } SPANS[] = {{"epoch", 0},       {"before the epoch", -2000}, {"hours", 300},
               {"a week", 1e4},    {"half a year", 2.6e5},      {"years", 2e6},
               {"decades", 1.5e7}, {"a century", 5.2e7}};
  const std::vector<LaneSet>& runs = catalogue();
  ASSERT_GE(runs.size(), 1000u);
  const std::size_t count = 1003;
  PropagatorLanes lanes(count);
  std::vector<const LaneSet*> models;
  for (std::size_t lane = 0; lane < count; ++lane) {
    lanes.load(lane, runs[lane].model);
    models.push_back(&runs[lane]);
  }
  for (const auto& span : SPANS) {
    std::vector<double> minutes;
    for (std::size_t lane = 0; lane < count; ++lane) {
      const double spread = std::fmod(double(lane) * 0.6180339887, 1.0);
      minutes.push_back(span.minutes * (0.5 + spread));
    }
    const auto statuses = expectAgreement(lanes, models, minutes, span.name);
    if (span.minutes == 1.5e7) {
      EXPECT_GT(statuses[std::size_t(Status::Ok)], 100);
    }
  }
}

// Lanes in small numbers, some idle (with any time), some reloaded, some
// at refused times: 'm' a model, 'i' idle, 'r' a model replaced by another,
// 'n' not a number, 'f' beyond the longest span, 'b' just before it.
TEST_P(LanesOnTarget, IdleLanesRefusedTimesAndLaneCounts) {
  const char* const CASES[] = {"m",         "i",
                               "mim",       "imiiiim",
                               "mmmmmmmm",  "mimimimim",
                               "mnmmfmmmb", "rmmmmmmmmmmmmmmmr",
                               "iiiiiiiii", "fmmmmmmmmmmmmmmmmmmmmmmn"};
  const std::vector<LaneSet>& runs = catalogue();
  for (const std::string pattern : CASES) {
    PropagatorLanes lanes(pattern.size());
    ASSERT_EQ(lanes.size(), pattern.size());
    std::vector<const LaneSet*> models;
    std::vector<double> minutes;
    for (std::size_t lane = 0; lane < pattern.size(); ++lane) {
      const LaneSet* run = &runs[(lane * 37) % runs.size()];
      lanes.load(lane, run->model);
      const char c = pattern[lane];
      if (c == 'i') lanes.unload(lane);
      if (c == 'r') {
        run = &runs[(lane * 37 + 1) % runs.size()];
        lanes.load(lane, run->model);
      }
      models.push_back(c == 'i' ? nullptr : run);
      const double t = c == 'n'   ? NaN
                       : c == 'f' ? LONGEST_SPAN * 1.0000001
                       : c == 'b' ? -LONGEST_SPAN
                       : c == 'i' ? NaN
                                  : 100.0 * double(lane) - 300.0;
      minutes.push_back(t);
    }
    expectAgreement(lanes, models, minutes, "lanes " + pattern);
  }
}

std::string targetName(const testing::TestParamInfo<int64_t>& info) {
  return hwy::TargetName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Targets, LanesOnTarget,
                         testing::ValuesIn(hwy::SupportedAndGeneratedTargets()), targetName);

}  // namespace
}  // namespace korvel::sgp4
