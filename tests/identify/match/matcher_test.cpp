#include "identify/match/matcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "identify/match/traces.h"

namespace korvel::identify {
namespace {

// Frames every 0.1 s of 5 Hz bins from -2000 to +2000 Hz, the floor at 1 and
// exponential noise, with lines drawn into them.
struct Scene {
  SpectrumLayout layout;
  std::vector<SpectrumFrame> frames;
  std::mt19937 random{9};

  explicit Scene(double seconds) {
    layout.rate = 20480;
    layout.fftSize = 4096;
    layout.binHz = 5;
    layout.lo = -400;
    layout.hi = 400;
    layout.hop = 2048;
    layout.frames = static_cast<std::int64_t>(seconds * 10);
    std::exponential_distribution<float> noise(1);
    for (std::int64_t k = 0; k < layout.frames; ++k) {
      SpectrumFrame f;
      f.index = k;
      f.time = layout.timeOf(k);
      for (int b = 0; b < layout.bins(); ++b) f.power.push_back(noise(random));
      f.floor.assign(f.power.size(), 1.0F);
      frames.push_back(std::move(f));
    }
  }
  // Adds `ratio` to the bin of `hz(t)` in every frame from `from` to `to`.
  template <class Curve>
  void line(double from, double to, float ratio, Curve hz) {
    for (SpectrumFrame& f : frames)
      if (f.time >= from && f.time <= to)
        f.power[static_cast<std::size_t>(std::lround(layout.binOf(hz(f.time))))] += ratio;
  }
};

template <class Curve>
PredictedWindow window(const char* catalog, double start, double end, Curve doppler) {
  PredictedWindow w;
  w.catalog = catalog;
  w.start = start;
  w.end = end;
  for (double t = start;; t = std::min(t + CURVE_STEP, end)) {
    w.dopplerHz.push_back(static_cast<float>(doppler(t)));
    if (t >= end) break;
  }
  return w;
}

PredictedWindow window(const char* catalog, double start, double end, double d0, double rate) {
  return window(catalog, start, end, [&](double t) { return d0 + rate * (t - start); });
}

// A pass: the shift rises to its top in the middle and falls again, so that
// no time slip stands in for a frequency slip.
double pass(double t) { return 300 + 800 - 2 * (t - 25) * (t - 25); }

TEST(Matcher, HeardAlongItsCurveWithTheSlipLeftOutAndPingsNot) {
  Scene scene(60);
  const double carrier = 40;  // the receiver's error
  const std::vector<PredictedWindow> windows = {
      window("echoed", 5, 45, pass),  // drawn 0.6 s late and 5 Hz high
      window("left out", 10, 50, -300, 9),
      window("pinged", 20, 26, 500, 0),  // only a meteor on its line
      window("at the carrier", 5, 50, 3, 0),
  };
  scene.line(5.6, 45.6, 6, [&](double t) { return carrier + 5 + pass(t - 0.6); });
  scene.line(22, 22.5, 40, [&](double) { return carrier + 500; });
  MatchSettings settings;
  settings.carrierHz = carrier;
  settings.lowHz = -1900;
  settings.highHz = 1900;
  Matcher matcher(windows, scene.layout, settings);
  TraceSettings traceSettings{-1900, 1900, carrier, 20, std::nullopt};
  TraceFinder traces(scene.layout, traceSettings);
  for (const SpectrumFrame& f : scene.frames) {
    matcher.add(f);
    traces.add(f);
  }
  const std::vector<WindowScore> s = matcher.scores();
  EXPECT_TRUE(s[0].heard);
  EXPECT_NEAR(s[0].timeOffset, 0.6, 1e-9);
  EXPECT_NEAR(s[0].freqOffsetHz, 5, 1e-9);
  EXPECT_GT(s[0].snrDb, 0);
  EXPECT_GT(s[0].coverage, 0.9);
  for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    EXPECT_TRUE(s[i].inBand) << i;
    EXPECT_FALSE(s[i].heard) << i;
  }
  // The ping lifts the mean along the curve, yet one ping is no echo.
  EXPECT_GT(s[2].ratio, 1.25);
  EXPECT_FALSE(s[3].inBand);
  // The ping is the one trace: the echo's line stays below a trace's peak.
  const std::vector<Trace> found = traces.finish();
  ASSERT_EQ(found.size(), 1U);
  EXPECT_NEAR(found[0].start, 22, 0.11);
  EXPECT_NEAR(found[0].end, 22.5, 0.11);
  EXPECT_NEAR(found[0].path[0].frequencyHz, carrier + 500, 2.5);
}

TEST(Matcher, OutsideTheBandIsNeitherHeardNorMissed) {
  Scene scene(30);
  const std::vector<PredictedWindow> windows = {window("high", 2, 28, 1800, 30),
                                                window("low", 2, 28, -1000, 0)};
  scene.line(2, 28, 8, [](double t) { return std::min(1995.0, 1800 + 30 * (t - 2)); });
  MatchSettings settings;
  settings.lowHz = -1900;
  settings.highHz = 1900;
  Matcher matcher(windows, scene.layout, settings);
  for (const SpectrumFrame& f : scene.frames) matcher.add(f);
  const std::vector<WindowScore> s = matcher.scores();
  // "high" runs above 1900 Hz after 5.3 s: most of it is outside the band.
  EXPECT_FALSE(s[0].inBand);
  EXPECT_FALSE(s[0].heard);
  EXPECT_TRUE(s[1].inBand);
  EXPECT_FALSE(s[1].heard);
}

}  // namespace
}  // namespace korvel::identify
