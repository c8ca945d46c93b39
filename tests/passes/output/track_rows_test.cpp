// The track of a sector's windows: its moments counted and taken by index
// as the whole series gives them, and its rows written in pieces exactly as
// one pass over every window would write them, on any number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "passes/output/run_rows.h"
#include "passes/output/track_formats.h"
#include "passes/output/track_series.h"
#include "sgp4/two_line_elements.h"

namespace korvel::passes {
namespace {

// The series as it was first built: every tenth-rounded moment up to the
// end, or the start alone.
std::vector<double> referenceTimes(double start, double end, double step) {
  std::vector<double> times;
  const double first = std::ceil(start * 10 - 1e-6) / 10;
  for (long k = 0;; ++k) {
    const double t = std::round((first + static_cast<double>(k) * step) * 10) / 10;
    if (t > end + 1e-6) break;
    times.push_back(t);
  }
  if (times.empty()) times.push_back(start);
  return times;
}

TEST(TrackSeries, MomentsByIndexAreTheWholeSeries) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> start(1.7e9, 1.7e9 + 86400), length(0, 900);
  const double steps[] = {0.1, 0.3, 0.5, 1, 2.5, 7, 60, 86400};
  for (int i = 0; i < 2000; ++i) {
    const double from = i % 5 == 0 ? std::round(start(random) * 10) / 10 : start(random);
    const double to = from + (i % 7 == 0 ? length(random) / 1000 : length(random));
    const double step = steps[i % 8];
    const std::vector<double> expected = referenceTimes(from, to, step);
    ASSERT_EQ(trackTimeCount(from, to, step), expected.size()) << from << " " << to << " " << step;
    for (std::size_t k = 0; k < expected.size(); ++k)
      ASSERT_EQ(trackTime(from, to, step, k), expected[k]) << from << " " << to << " " << step;
  }
}

TEST(TrackRows, PiecesWriteWhatOnePassWrites) {
  const auto set = sgp4::parseTwoLineElements(
      "ISS (ZARYA)", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
      "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
  const std::vector<TrackedObject> objects{*objectOfTwoLine(*set, ModelKind::Sgp4).object};
  const SearchSetup setup = makeSearchSetup(gravesTransmitter(), {50.8, 4.4, 0}, 0);
  // Windows long and short, as a sector gives them: far more moments
  // than one batch holds, cut into pieces of all sizes.
  SearchResult result;
  double t = objects[0].epoch;
  for (const double length : {0.05, 700.0, 3.3, 36000.0, 12.0, 255.9, 25.6}) {
    IlluminationWindow w;
    w.start = t;
    w.end = t + length;
    result.windows.push_back(w);
    t += length + 10;
  }
  for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
    const OutputStream stream =
        outputStreamFor(format, objects, {{50.8, 4.4, 0}, result.windows[0].start, t, 0});
    std::string expected;
    std::size_t n = 5;  // rows of earlier parts
    for (const IlluminationWindow& w : result.windows)
      for (const TrackPoint& p :
           windowTrack(objects[0], setup, w, 0.5, 0, trackTimeCount(w.start, w.end, 0.5)))
        expected += trackRowText(stream, trackRowOf(p, objects[0], setup.transmitter), n++);
    for (const unsigned threads : {1U, 3U, 8U}) {
      std::string written;
      std::size_t blocks = 0;
      const PartRows rows = writePartRows(RowKind::Track, stream, result, objects, setup, 0.5, 5,
                                          threads, [&](const std::string& block) {
                                            written += block;
                                            ++blocks;
                                            return true;
                                          });
      EXPECT_TRUE(rows.written);
      EXPECT_EQ(rows.count, n - 5) << threads;
      EXPECT_GT(blocks, 4U);
      EXPECT_TRUE(written == expected) << threads;
    }
    // A write that fails stops the part.
    std::size_t calls = 0;
    const PartRows failed = writePartRows(RowKind::Track, stream, result, objects, setup, 0.5, 5, 4,
                                          [&](const std::string&) { return ++calls < 2; });
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(calls, 2U);
  }
}

}  // namespace
}  // namespace korvel::passes
