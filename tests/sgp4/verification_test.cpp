// The propagator against the published verification run: every set of
// SGP4-VER.TLE at every time listed for it in tcppver.out, and the sets the
// reference run could not propagate failing at the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sgp4/sgp4.h"

namespace korvel::sgp4 {
namespace {

constexpr double POSITION_TOLERANCE_KM = 1e-3;
constexpr double VELOCITY_TOLERANCE_KM_S = 1e-6;

struct Row {
  double minutes;
  TemeState state;
};

struct Case {
  std::string catalog;
  TwoLineElements set;
  double start = 0, stop = 0, step = 0;  // the run asked for, minutes from epoch
  std::vector<Row> rows;                 // what the reference run printed
};

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The sets with their runs. Three hand-made sets of the file carry wrong
// checksum digits, so each line is read with its checksum recomputed.
std::vector<Case> verificationSets() {
  std::vector<std::string> pair;
  std::vector<Case> cases;
  for (std::string line : linesOf(std::string(KORVEL_TEST_DATA) + "/SGP4-VER.TLE")) {
    if (line.empty() || line[0] == '#') continue;
    line[68] = char('0' + lineChecksum(line));
    pair.push_back(line);
    if (pair.size() < 2) continue;
    Case c;
    std::string problem;
    const auto set = parseTwoLineElements("", pair[0], pair[1], &problem);
    EXPECT_TRUE(set) << pair[0] << ": " << problem;
    if (set) c.set = *set;
    c.catalog = c.set.catalog;
    std::istringstream run(pair[1].substr(69));
    run >> c.start >> c.stop >> c.step;
    cases.push_back(c);
    pair.clear();
  }
  return cases;
}

// Adds the reference rows to the cases, matched in file order.
void addReferenceRows(std::vector<Case>& cases) {
  std::size_t index = 0;
  Case* current = nullptr;
  for (const std::string& line : linesOf(std::string(KORVEL_TEST_DATA) + "/tcppver.out")) {
    if (line.find("xx") != std::string::npos) {
      ASSERT_LT(index, cases.size());
      current = &cases[index++];
      EXPECT_EQ(std::stol(line), std::stol(current->catalog));
      continue;
    }
    std::istringstream fields(line);
    Row row;
    auto& [r, v] = row.state;
    if (current && fields >> row.minutes >> r[0] >> r[1] >> r[2] >> v[0] >> v[1] >> v[2])
      current->rows.push_back(row);
  }
  EXPECT_EQ(index, cases.size());
}

// The times the run asked for: the epoch, then start (unless it is the
// epoch) to stop in steps, stop itself last.
std::vector<double> requestedTimes(const Case& c) {
  std::vector<double> times{0.0};
  double t = c.start;
  for (int k = 1; t < c.stop - 1e-9; ++k) {
    if (k > 1 || t != 0.0) times.push_back(t);
    t = c.start + k * c.step;
  }
  times.push_back(c.stop);
  return times;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

struct Worst {
  double position = 0, velocity = 0;
  std::string where;
};

// The sets whose run stops early, and why the propagation fails there.
// The hand-made set 33334 (mean motion 0.00001 rev/day) cannot even be
// initialised; the reference file lists for it only a row that repeats the
// previous set's last state.
struct Failure {
  const char* catalog;
  Status status;
};
const Failure FAILURES[] = {
    {"22312", Status::MeanEccentricity}, {"28350", Status::MeanEccentricity},
    {"28872", Status::Decayed},          {"29141", Status::Decayed},
    {"33333", Status::SemiLatusRectum},  {"33334", Status::PerturbedEccentricity},
    {"20413", Status::Decayed},  // the second run of 20413, years after its epoch
};

Status expectedFailure(const std::string& catalog) {
  for (const Failure& f : FAILURES)
    if (catalog == f.catalog) return f.status;
  return Status::Ok;
}

TEST(Verification, EveryCaseAtEveryListedTime) {
  std::vector<Case> cases = verificationSets();
  addReferenceRows(cases);
  ASSERT_EQ(cases.size(), 33u);
  Worst nearEarth, deepSpace;
  std::size_t failingCases = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.catalog);
    const Initialised init = initialise(c.set);
    if (c.catalog == "33334") {
      EXPECT_EQ(init.status, expectedFailure(c.catalog));
      ASSERT_EQ(c.rows.size(), 1u);
      ASSERT_GT(i, 0u);
      EXPECT_EQ(c.rows[0].state.position, cases[i - 1].rows.back().state.position);
      ++failingCases;
      continue;
    }
    ASSERT_EQ(init.status, Status::Ok);
    Worst& worst = isDeepSpace(init.model) ? deepSpace : nearEarth;
    for (const Row& row : c.rows) {
      const PropagationResult p = propagate(init.model, row.minutes);
      ASSERT_EQ(p.status, Status::Ok) << "at " << row.minutes;
      const double dr = distance(p.state.position, row.state.position);
      const double dv = distance(p.state.velocity, row.state.velocity);
      EXPECT_LE(dr, POSITION_TOLERANCE_KM) << "at " << row.minutes;
      EXPECT_LE(dv, VELOCITY_TOLERANCE_KM_S) << "at " << row.minutes;
      if (dr > worst.position) {
        worst.position = dr;
        worst.where = c.catalog + " at " + std::to_string(row.minutes);
      }
      worst.velocity = std::max(worst.velocity, dv);
    }
    // A run that stops early stops where the propagation fails.
    const std::vector<double> times = requestedTimes(c);
    ASSERT_GE(times.size(), c.rows.size());
    for (std::size_t k = 0; k < c.rows.size(); ++k) EXPECT_NEAR(c.rows[k].minutes, times[k], 1e-6);
    if (c.rows.size() < times.size()) {
      ++failingCases;
      EXPECT_EQ(propagate(init.model, times[c.rows.size()]).status, expectedFailure(c.catalog))
          << "at " << times[c.rows.size()];
    }
  }
  EXPECT_EQ(failingCases, std::size(FAILURES));
  std::printf("near earth: largest differences %.3g km (%s), %.3g km/s\n", nearEarth.position,
              nearEarth.where.c_str(), nearEarth.velocity);
  std::printf("deep space: largest differences %.3g km (%s), %.3g km/s\n", deepSpace.position,
              deepSpace.where.c_str(), deepSpace.velocity);
}

}  // namespace
}  // namespace korvel::sgp4
