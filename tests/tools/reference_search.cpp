// Compares the catalogue search of `korvel passes` with a plain reference
// search over the same sets, to show the search misses nothing and adds
// nothing.
//
//   reference_search FILE START DAYS TRANSMITTER LATITUDE LONGITUDE THREADS
//
// FILE: two-line sets; START: UTC seconds from 1970; TRANSMITTER: fence or
// graves; the observer at LATITUDE, LONGITUDE (degrees, east positive), cut
// at 0 degrees. The reference steps a fence's plane a tenth as far as the
// search once did (a 240th of a turn of the object against the turning
// Earth, 0.5 to 60 s) and a sector at a fixed 10 s, each change halved down
// to a millisecond. A fence row matches when the object and beam agree and
// the moments lie within 2 ms; a sector window when the object agrees and
// both ends lie within 20 ms. A window of the search shorter than the
// reference's step that it does not find is checked at every 20 ms.
//
// Prints "rows N reference N missed N extra N", then one line per
// mismatch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/objects/transmitter.h"
#include "passes/search/lane_search.h"
#include "passes/search/object_search.h"
#include "passes/search/parallel_for.h"
#include "passes/search/parallel_search.h"
#include "passes/search/sector/sector_windows.h"

using namespace korvel;
using namespace korvel::passes;

namespace {

constexpr double TOLERANCE = 1e-3;      // seconds, of the bisection
constexpr double SECTOR_STEP = 10;      // seconds
constexpr double SHORT_CHECK = 0.02;    // seconds
constexpr double PLANE_MATCH = 2e-3;    // seconds
constexpr double SECTOR_MATCH = 20e-3;  // seconds

struct Row {
  std::size_t object = 0;
  double a = 0, b = 0;  // a plane's moment and beam; a sector window's ends
};

// The moment of a change between lo and hi, halved down to TOLERANCE.
template <class Side>
double change(double lo, double hi, const Side& side) {
  const bool loSide = side(lo);
  while (hi - lo > TOLERANCE) {
    const double m = 0.5 * (lo + hi);
    (side(m) == loSide ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

void planeRows(const TrackedObject& object, std::size_t index, const SearchSetup& setup,
               double start, double end, std::vector<Row>& rows) {
  const SiteFrame& site = setup.transmitterFrame;
  const PlaneGeometry& plane = setup.transmitter.plane;
  const Vector3 normal = horizontalDirection(site, plane.azimuth - 90);
  const Vector3 axis = horizontalDirection(site, plane.azimuth);
  const auto distance = [&](double t) {
    const ObjectState s = objectStateAt(object, t);
    return s.status == StateStatus::Ok ? dot(normal, s.state.position - site.position) : NAN;
  };
  double t = start;
  double d = distance(t);
  while (t < end && !std::isnan(d)) {
    const ObjectState s = objectStateAt(object, t);
    const Vector3& r = s.state.position;
    const double turn = norm(cross(r, s.state.velocity)) / dot(r, r);
    const double step = std::clamp(2 * std::numbers::pi / 240 / turn, 0.5, 60.0);
    const double next = std::min(t + step, end);
    const double e = distance(next);
    if (std::isnan(e)) break;
    if ((d >= 0) != (e >= 0)) {
      const double root = change(t, next, [&](double u) { return distance(u) >= 0; });
      const ObjectState at = objectStateAt(object, root);
      if (at.status == StateStatus::Ok &&
          lookFrom(site, at.state).elevation > plane.minimumElevation &&
          lookFrom(setup.observerFrame, at.state).elevation > setup.minimumElevation) {
        const bool along = dot(axis, at.state.position - site.position) >= 0;
        double beam = along ? plane.azimuth : plane.azimuth + 180;
        if (beam >= 360) beam -= 360;
        rows.push_back({index, root, beam});
      }
    }
    t = next;
    d = e;
  }
}

void sectorRows(const TrackedObject& object, std::size_t index, const SectorScene& scene,
                double start, double end, std::vector<Row>& rows) {
  const auto inside = [&](double t) {
    const ObjectState s = objectStateAt(object, t);
    return s.status == StateStatus::Ok && illuminated(scene, s.state);
  };
  bool open = inside(start);
  double opened = start;
  for (double t = start; t < end;) {
    const double next = std::min(t + SECTOR_STEP, end);
    const bool now = inside(next);
    if (now != open) {
      const double edge = change(t, next, inside);
      if (now) {
        opened = edge;
      } else {
        rows.push_back({index, opened, edge});
      }
      open = now;
    }
    t = next;
  }
  if (open) rows.push_back({index, opened, end});
}

bool sameRow(const Row& x, const Row& y, bool plane) {
  if (x.object != y.object) return false;
  if (plane) return x.b == y.b && std::fabs(x.a - y.a) < PLANE_MATCH;
  return std::fabs(x.a - y.a) < SECTOR_MATCH && std::fabs(x.b - y.b) < SECTOR_MATCH;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s FILE START DAYS TRANSMITTER LATITUDE LONGITUDE THREADS\n",
                 argv[0]);
    return 2;
  }
  const double start = std::atof(argv[2]);
  const double end = start + std::atof(argv[3]) * 86400;
  const bool plane = std::string(argv[4]) == "fence";
  const unsigned threads = static_cast<unsigned>(std::atoi(argv[7]));
  const Result<ElementFiles> read = readElementFiles({argv[1]}, {}, threads);
  if (!read) {
    std::fprintf(stderr, "%s\n", read.message().c_str());
    return 1;
  }
  const std::vector<TrackedObject> objects =
      selectObjects(read->records, {}, std::nullopt, start).objects;
  SearchSetup setup = makeSearchSetup(plane ? fenceTransmitter() : gravesTransmitter(),
                                      {std::atof(argv[5]), std::atof(argv[6]), 0}, 0);
  // The path of the search checked, as a run takes it.
  const PropagatorChoice propagator = propagatorFromEnvironment();
  if (!propagator.error.empty()) {
    std::fprintf(stderr, "%s\n", propagator.error.c_str());
    return 1;
  }
  setup.propagator = propagator.path;
  const SectorScene scene{setup.transmitterFrame, setup.transmitter.sector, setup.observerFrame,
                          setup.minimumElevation};

  SearchState state = searchStateFor(objects.size(), start);
  SearchProgress progress;
  const SearchResult found =
      searchObjects(objects, state, setup, start, end, end, threads, progress, {});
  std::vector<Row> searched;
  for (const PassCrossing& c : found.crossings) searched.push_back({c.object, c.time, c.beam});
  for (const IlluminationWindow& w : found.windows) searched.push_back({w.object, w.start, w.end});

  std::vector<std::vector<Row>> perObject(objects.size());
  parallelFor(objects.size(), threads, [&](std::size_t i) {
    if (plane) {
      planeRows(objects[i], i, setup, start, end, perObject[i]);
    } else {
      sectorRows(objects[i], i, scene, start, end, perObject[i]);
    }
  });
  std::vector<Row> reference;
  for (const std::vector<Row>& rows : perObject)
    reference.insert(reference.end(), rows.begin(), rows.end());

  const auto byObject = [](const Row& x, const Row& y) {
    return x.object != y.object ? x.object < y.object : x.a < y.a;
  };
  std::sort(searched.begin(), searched.end(), byObject);
  std::sort(reference.begin(), reference.end(), byObject);
  std::vector<std::string> lines;
  std::size_t missed = 0, extra = 0;
  std::vector<char> matched(searched.size(), 0);
  for (const Row& r : reference) {
    const auto from =
        std::lower_bound(searched.begin(), searched.end(), Row{r.object, r.a - 1, 0}, byObject);
    bool hit = false;
    for (auto it = from; it != searched.end() && it->object == r.object && it->a < r.a + 1; ++it) {
      if (!matched[static_cast<std::size_t>(it - searched.begin())] && sameRow(*it, r, plane)) {
        matched[static_cast<std::size_t>(it - searched.begin())] = 1;
        hit = true;
        break;
      }
    }
    if (!hit) {
      ++missed;
      lines.push_back("missed " + objects[r.object].catalog + " " + std::to_string(r.a) + " " +
                      std::to_string(r.b));
    }
  }
  for (std::size_t i = 0; i < searched.size(); ++i) {
    if (matched[i]) continue;
    const Row& r = searched[i];
    // A window shorter than the reference's step may fall between its
    // samples: it is real when a finer look finds the object inside.
    if (!plane && r.b - r.a < SECTOR_STEP) {
      bool seen = false;
      for (double t = r.a; t <= r.b && !seen; t += SHORT_CHECK) {
        const ObjectState s = objectStateAt(objects[r.object], t);
        seen = s.status == StateStatus::Ok && illuminated(scene, s.state);
      }
      if (seen) continue;
    }
    ++extra;
    lines.push_back("extra " + objects[r.object].catalog + " " + std::to_string(r.a) + " " +
                    std::to_string(r.b));
  }
  std::printf("rows %zu reference %zu missed %zu extra %zu\n", searched.size(), reference.size(),
              missed, extra);
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}
