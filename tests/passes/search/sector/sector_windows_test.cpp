// None missed: for real orbits and sectors of every shape (narrower and
// wider than a half circle, across north, the whole circle), the window
// search finds exactly the intervals that a scan of the inside test at
// every half second finds, each edge to the scan's step; a window open at
// either end of the search is cut there; and a search in parts finds the
// same windows as one over the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/search/sector/sector_windows.h"
#include "sgp4/two_line_elements.h"
#include "support/real_sets.h"

namespace korvel::passes {
namespace {

using testing::RealSet;

const RealSet SETS[] = {testing::ISS_2008, testing::SUN_SYNCHRONOUS, testing::MOLNIYA};

struct Shape {
  const char* what;
  SectorGeometry sector;
};

const Shape SHAPES[] = {
    {"graves", {90, 270, 15, 40}},
    {"narrow, 100 to 200", {100, 200, 10, 60}},
    {"across north, 300 to 60", {300, 60, 5, 30}},
    {"wide, 200 to 100", {200, 100, 20, 50}},
    {"whole circle", {0, 0, 30, 90}},
};

constexpr double SCAN_STEP = 0.5;  // seconds
constexpr double DAY = 86400;

// The windows a scan of the inside test finds, with their edges placed
// between two samples.
std::vector<SectorWindow> scan(const TrackedObject& object, const SectorScene& scene, double start,
                               double end) {
  std::vector<SectorWindow> windows;
  bool open = false;
  double opened = 0;
  for (double t = start; t <= end + 1e-9; t += SCAN_STEP) {
    const ObjectState s = objectStateAt(object, t);
    const bool in = s.status == StateStatus::Ok && illuminated(scene, s.state);
    if (in && !open) opened = t == start ? t : t - SCAN_STEP / 2;
    if (!in && open) windows.push_back({opened, t - SCAN_STEP / 2});
    open = in;
  }
  if (open) windows.push_back({opened, end});
  return windows;
}

TEST(SectorWindows, NoneMissedForEveryShapeOfSector) {
  const SiteFrame transmitter = siteFrameOf(gravesTransmitter().site);
  const SiteFrame observer = siteFrameOf({50.8, 4.4, 0});
  std::size_t total = 0;
  for (const RealSet& set : SETS) {
    const auto elements = sgp4::parseTwoLineElements("", set.line1, set.line2);
    ASSERT_TRUE(elements);
    const MadeObject made = objectOfTwoLine(*elements, ModelKind::Sgp4);
    ASSERT_TRUE(made.object) << made.problem;
    const TrackedObject& object = *made.object;
    const StateFunction stateAt = [&](double t) { return objectStateAt(object, t); };
    for (const Shape& shape : SHAPES) {
      SCOPED_TRACE(std::string(set.what) + ", " + shape.what);
      const SectorScene scene{transmitter, shape.sector, observer, 0};
      const double start = object.epoch, end = start + DAY;
      const SectorSearch found = findSectorWindows(stateAt, scene, start, end, end);
      ASSERT_EQ(found.end, ObjectSearchEnd::WindowEnd);
      const std::vector<SectorWindow> scanned = scan(object, scene, start, end);
      // Every scanned window is found; a found window the scan does not
      // have is one shorter than its step that slipped between its samples,
      // and real.
      std::vector<SectorWindow> extra = found.windows;
      for (const SectorWindow& w : scanned) {
        const auto match = std::find_if(extra.begin(), extra.end(), [&](const SectorWindow& f) {
          return std::fabs(f.start - w.start) <= SCAN_STEP / 2 + 0.02 &&
                 std::fabs(f.end - w.end) <= SCAN_STEP / 2 + 0.02;
        });
        ASSERT_NE(match, extra.end()) << "missing the window from " << w.start - start << " s";
        extra.erase(match);
      }
      for (const SectorWindow& f : extra) {
        EXPECT_LT(f.end - f.start, SCAN_STEP) << "extra window at " << f.start - start << " s";
        EXPECT_TRUE(illuminated(scene, stateAt(0.5 * (f.start + f.end)).state));
      }
      total += scanned.size();
    }
  }
  EXPECT_GT(total, 30U);
}

// The first of the sets, and graves seen from Brussels with no cut.
TrackedObject firstSet() {
  const auto elements = sgp4::parseTwoLineElements("", SETS[0].line1, SETS[0].line2);
  return *objectOfTwoLine(*elements, ModelKind::Sgp4).object;
}

SectorScene gravesFromBrussels() {
  return {siteFrameOf(gravesTransmitter().site), gravesTransmitter().sector,
          siteFrameOf({50.8, 4.4, 0}), 0};
}

TEST(SectorWindows, EdgesAreInsideAndJustOutside) {
  const TrackedObject object = firstSet();
  const StateFunction stateAt = [&](double t) { return objectStateAt(object, t); };
  const SectorScene scene = gravesFromBrussels();
  const SectorSearch found =
      findSectorWindows(stateAt, scene, object.epoch, object.epoch + DAY, object.epoch + DAY);
  ASSERT_FALSE(found.windows.empty());
  const auto inside = [&](double t) { return illuminated(scene, stateAt(t).state); };
  for (const SectorWindow& w : found.windows) {
    // Refined to a hundredth of a second: inside just after the start and
    // just before the end, outside a little beyond either.
    EXPECT_TRUE(inside(w.start + 0.02));
    EXPECT_TRUE(inside(w.end - 0.02));
    EXPECT_FALSE(inside(w.start - 0.05));
    EXPECT_FALSE(inside(w.end + 0.05));
  }
}

TEST(SectorWindows, CutAtTheEndsAndTheSameInParts) {
  const TrackedObject object = firstSet();
  const StateFunction stateAt = [&](double t) { return objectStateAt(object, t); };
  const SectorScene scene = gravesFromBrussels();
  const double start = object.epoch, end = start + DAY;
  const SectorSearch whole = findSectorWindows(stateAt, scene, start, end, end);
  ASSERT_GE(whole.windows.size(), 2U);

  // A range that begins and ends inside a window cuts it at both ends.
  const SectorWindow& w = whole.windows[1];
  const double middle = 0.5 * (w.start + w.end);
  const SectorSearch cut = findSectorWindows(stateAt, scene, middle, middle + 1, middle + 1);
  ASSERT_EQ(cut.windows.size(), 1U);
  EXPECT_EQ(cut.windows[0].start, middle);
  EXPECT_EQ(cut.windows[0].end, middle + 1);

  // In two parts split inside that window: the first part follows it to its
  // close, the second goes on from there, and together they are the whole.
  const SectorSearch first = findSectorWindows(stateAt, scene, start, middle, end);
  // (Its steps before the window differ from the whole's, which may refine
  // the close a little differently.)
  ASSERT_FALSE(first.windows.empty());
  EXPECT_EQ(first.searchedTo, first.windows.back().end);
  EXPECT_NEAR(first.searchedTo, w.end, 0.02);
  const SectorSearch second = findSectorWindows(stateAt, scene, first.searchedTo, end, end);
  std::vector<SectorWindow> parts = first.windows;
  parts.insert(parts.end(), second.windows.begin(), second.windows.end());
  ASSERT_EQ(parts.size(), whole.windows.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NEAR(parts[i].start, whole.windows[i].start, 0.02) << i;
    EXPECT_NEAR(parts[i].end, whole.windows[i].end, 0.02) << i;
  }
}

}  // namespace
}  // namespace korvel::passes
