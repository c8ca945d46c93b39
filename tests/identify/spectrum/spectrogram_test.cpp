#include "identify/spectrum/spectrogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>

#include "identify/match/carrier.h"
#include "support/temp_dir.h"

namespace korvel::identify {
namespace {

// A recording of tones at `hz` (offsets from the centre, or audio
// frequencies) in a little noise.
class SpectrumTest : public testing::TempDirTest {
 protected:
  Recording write(const std::string& name, double rate, double seconds, bool iq,
                  const std::vector<double>& hz) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 0.01);
    std::ofstream out(dir / name, std::ios::binary);
    const auto frames = static_cast<long>(rate * seconds);
    for (long i = 0; i < frames; ++i) {
      double re = noise(random), im = noise(random);
      for (const double f : hz) {
        const double phase = 2 * std::numbers::pi * f * static_cast<double>(i) / rate;
        re += 0.1 * std::cos(phase);
        im += 0.1 * std::sin(phase);
      }
      const float values[2] = {static_cast<float>(re), static_cast<float>(im)};
      out.write(reinterpret_cast<const char*>(values), iq ? 8 : 4);
    }
    out.close();
    RecordingOptions options;
    options.start = 1000;
    options.dialHz = 143e6;
    options.sampleRate = rate;
    // Raw files hold IQ; audio goes through a WAV-less path: one channel of floats.
    const RecordingOpen open = openRecording({path(name)}, options);
    EXPECT_TRUE(open.recording) << open.error;
    Recording r = *open.recording;
    if (!iq) {
      r.mode = ReceiverMode::Usb;
      r.files[0].iq = false;
      r.files[0].frames = frames;
      r.frames = frames;
    }
    return r;
  }

  // The strongest bin within [low, high] Hz.
  static double peakHz(const std::vector<SpectrumFrame>& frames, const SpectrumLayout& l,
                       double low = -1e9, double high = 1e9) {
    std::vector<double> sum(static_cast<std::size_t>(l.bins()));
    for (const SpectrumFrame& f : frames)
      for (std::size_t b = 0; b < sum.size(); ++b) {
        const double hz = l.frequencyOf(static_cast<int>(b));
        if (hz >= low && hz <= high) sum[b] += f.power[b];
      }
    const auto best = std::max_element(sum.begin(), sum.end()) - sum.begin();
    return l.frequencyOf(static_cast<int>(best));
  }

  static std::vector<SpectrumFrame> frames(const Recording& r, const DecimationPlan& plan,
                                           const SpectrumLayout& l, unsigned threads) {
    std::vector<SpectrumFrame> all;
    std::string error;
    EXPECT_TRUE(streamSpectrum(
        r, plan, l, threads, [&](const SpectrumFrame& f) { all.push_back(f); }, error))
        << error;
    return all;
  }
};

TEST_F(SpectrumTest, IqShiftedAndDecimatedKeepsTheToneWhereItIs) {
  const Recording r = write("iq.cf32", 240000, 3, true, {2500 + 1234});
  const DecimationPlan plan = decimationPlan(r.sampleRate, false, false, 2500, 8500);
  EXPECT_EQ(plan.factor(), 11);
  EXPECT_GE(plan.outputRate(), 2 * 8500);
  const SpectrumLayout l = spectrumLayout(r, plan, 8500, 6, 0.1, 1e9);
  EXPECT_LE(l.binHz, 6 * 1.41);
  const std::vector<SpectrumFrame> one = frames(r, plan, l, 1);
  ASSERT_EQ(static_cast<long>(one.size()), l.frames);
  EXPECT_NEAR(peakHz(one, l), 1234, l.binHz / 2);
  // The frames' times step by the hop from the middle of the first.
  EXPECT_NEAR(one[1].time - one[0].time, 0.1, 1e-3);
  // Spread over threads, every frame is the same.
  const std::vector<SpectrumFrame> four = frames(r, plan, l, 4);
  ASSERT_EQ(four.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(four[i].power, one[i].power) << i;
}

TEST_F(SpectrumTest, AudioInEitherSideband) {
  const Recording r = write("audio.cf32", 48000, 3, false, {3000});
  for (const bool lsb : {false, true}) {
    // Upper sideband: 3000 Hz of audio is 1000 Hz above a carrier heard at
    // 2000 Hz; lower sideband: also 1000 Hz above one heard at 4000 Hz. The
    // audio's mirror lies outside the band it holds (below -2000 Hz, above
    // +4000 Hz).
    const double carrier = lsb ? 4000 : 2000;
    const DecimationPlan plan = decimationPlan(r.sampleRate, true, lsb, carrier, 8500);
    const SpectrumLayout l = spectrumLayout(r, plan, 8500, 6, 0.1, 1e9);
    const double low = lsb ? -1e9 : -carrier, high = lsb ? carrier : 1e9;
    EXPECT_NEAR(peakHz(frames(r, plan, l, 2), l, low, high), 1000, l.binHz / 2) << lsb;
  }
}

TEST_F(SpectrumTest, TheCarrierToAFractionOfABin) {
  const Recording r = write("carrier.cf32", 24000, 20, true, {37.3, 600});
  const DecimationPlan plan = decimationPlan(r.sampleRate, false, false, 0, 8500);
  const SpectrumLayout l = spectrumLayout(r, plan, 8500, 1.5, 0.25, 60);
  CarrierSearch search;
  std::string error;
  ASSERT_TRUE(streamSpectrum(
      r, plan, l, 2, [&](const SpectrumFrame& f) { addCarrierFrame(search, f); }, error));
  // The nearer of two steady lines within the search; none beyond it.
  const Carrier c = findCarrier(search, l, 300, -8500, 8500);
  ASSERT_TRUE(c.found);
  EXPECT_NEAR(c.offsetHz, 37.3, 0.3);
  EXPECT_GT(c.snrDb, 20);
  EXPECT_FALSE(findCarrier(search, l, 30, -8500, 8500).found);
  EXPECT_NEAR(findCarrier(search, l, 1000, 100, 8500).offsetHz, 600, 0.3);
  // Not the line at an IQ receiver's centre.
  EXPECT_NEAR(findCarrier(search, l, 1000, -8500, 8500, 40).offsetHz, 600, 0.3);
}

}  // namespace
}  // namespace korvel::identify
