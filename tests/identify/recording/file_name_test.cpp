/*
 * Checks what can be learned from a recording's file name alone: sample format, start time,
 * frequency, sample rate and whether it holds IQ. A table pairs names with the expected facts, and
 * a single test runs readFileName over it under a fixed time zone. The zone must be set before the
 * first name is read, because some names carry local time.
 */
#include "identify/recording/file_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/time_zone.h"

namespace korvel::identify {
namespace {

// 2026-09-26T20:15:00Z
constexpr double MOMENT = 1790453700;

// An empty optional is an expectation too: the reader must leave that fact unset instead of
// guessing.
struct NameCase {
  const char* name;
  std::optional<SampleFormat> format;
  std::optional<double> start;  // UTC; for local names the time in Paris (UTC+2 in September)
  // Compared only when a start is expected.
  bool local;
  std::optional<double> frequency;
  std::optional<double> rate;
  std::optional<bool> iq;
};

// Each valid date is the same moment: 201500Z is UTC, while 221500 without the Z is local time,
// two hours ahead. A fact that cannot be read does not spoil the others: month 13 loses just the
// start, and .mp3 just the format.
const NameCase CASES[] = {
    {"SDRSharp_20260926_201500Z_143049000Hz_AF.wav",
     SampleFormat::Wav,
     MOMENT,
     false,
     143049000,
     {},
     false},
    {"/data/SDRSharp_20260926_201500Z_143049000Hz_IQ.wav",
     SampleFormat::Wav,
     MOMENT,
     false,
     143049000,
     {},
     true},
    {"HDSDR_20260926_201500Z_143049kHz_AF.wav",
     SampleFormat::Wav,
     MOMENT,
     false,
     143049000,
     {},
     false},
    {"HDSDR_20260926_201500Z_143049kHz_RF.wav",
     SampleFormat::Wav,
     MOMENT,
     false,
     143049000,
     {},
     true},
    {"gqrx_20260926_221500_143050000_48000_fc.raw", SampleFormat::Cf32, MOMENT, true, 143050000,
     48000, true},
    {"gqrx_20260926_221500_143049000.wav", SampleFormat::Wav, MOMENT, true, 143049000, {}, {}},
    {"audio_143049000Hz_22-15-00_26-09-2026.wav",
     SampleFormat::Wav,
     MOMENT,
     true,
     143049000,
     {},
     false},
    {"baseband_143050000Hz_22-15-00_26-09-2026.wav",
     SampleFormat::Wav,
     MOMENT,
     true,
     143050000,
     {},
     true},
    {"rtlsdr_20260926_201500Z_143.05MHz_2.4Msps.cu8",
     SampleFormat::Cu8,
     MOMENT,
     false,
     143.05e6,
     2.4e6,
     {}},
    {"pass_250ksps.cs8", SampleFormat::Cs8, {}, false, {}, 250000, {}},
    {"capture.cs16", SampleFormat::Cs16, {}, false, {}, {}, {}},
    {"flowgraph.cfile", SampleFormat::Cf32, {}, false, {}, {}, {}},
    {"flowgraph.C64", SampleFormat::Cf32, {}, false, {}, {}, {}},
    // Not a date: the month is 13; not a recording: the extension.
    {"SDRSharp_20261326_201500Z_143049000Hz_AF.wav",
     SampleFormat::Wav,
     {},
     false,
     143049000,
     {},
     false},
    {"SDRSharp_20260926_201500Z_143049000Hz_AF.mp3", {}, MOMENT, false, 143049000, {}, false},
};

TEST(FileName, EachPatternOfTheSdrPrograms) {
  // In a POSIX zone string the sign is reversed, so CET-1 is UTC+1. Summer time lasts from March
  // to October, hence 22:15 in September is 20:15 UTC.
  const testing::TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  for (const NameCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const NameFacts f = readFileName(c.name);
    EXPECT_EQ(f.format, c.format);
    EXPECT_EQ(f.start, c.start);
    if (c.start) {
      EXPECT_EQ(f.startIsLocal, c.local);
    }
    // Exact comparison: 143.05MHz must come out as precisely 143050000.
    EXPECT_EQ(f.frequencyHz, c.frequency);
    EXPECT_EQ(f.sampleRate, c.rate);
    EXPECT_EQ(f.iq, c.iq);
  }
}

}  // namespace
}  // namespace korvel::identify
