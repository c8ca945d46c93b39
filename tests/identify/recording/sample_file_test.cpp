/*
 * Builds small recordings byte by byte in a temporary directory and checks how they are probed,
 * decoded to floats and joined. The helpers produce little-endian samples and WAV headers; the
 * fixture's readAll probes a file first, because the reader needs the probe's format and frame
 * count. Refused files are judged by words in their error. The last test opens several files as
 * one recording and reads by frame number across the whole.
 */
#include "identify/recording/sample_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "identify/recording/recording.h"
#include "support/temp_dir.h"

namespace korvel::identify {
namespace {

// The low bytes of v, lowest first: le(0x400000, 3) gives 00 00 40. Negative samples are passed as
// their two's complement bits. At most 4 bytes, as a shift by 32 is undefined.
std::string le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A WAV of 16-bit PCM (or 32-bit float) samples, with SDR#'s auxi chunk when
// `auxi` is set.
std::string wav(int channels, std::uint32_t rate, const std::string& samples, bool floats = false,
                bool auxi = false, int pcmWidth = 2) {
  // Floats take 4 bytes whatever pcmWidth says.
  const int width = floats ? 4 : pcmWidth;
  // Format tag 3 is float, 1 is PCM. The byte rate and block size follow from the width: two float
  // channels at 8000 Hz give 64000 bytes a second in blocks of 8.
  std::string fmt = le(floats ? 3 : 1, 2) + le(static_cast<std::uint32_t>(channels), 2) +
                    le(rate, 4) + le(rate * static_cast<std::uint32_t>(channels * width), 4) +
                    le(static_cast<std::uint32_t>(channels * width), 2) +
                    le(8U * static_cast<std::uint32_t>(width), 2);
  std::string chunks = "fmt " + le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt;
  if (auxi) {
    // 2026-09-26 20:15:00.500, then the stop, then 143049000 Hz.
    const std::string when = le(2026, 2) + le(9, 2) + le(6, 2) + le(26, 2) + le(20, 2) + le(15, 2) +
                             le(0, 2) + le(500, 2);
    // Start and stop are the same time here. The body is 16 + 16 + 4 + 4 = 40 bytes.
    const std::string body = when + when + le(143049000, 4) + le(0, 4);
    chunks += "auxi" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
  }
  // No pad byte is added, so pass samples of even length.
  chunks += "data" + le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
  // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
  return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string floatBytes(std::initializer_list<float> values) {
  std::string s;
  for (const float v : values) {
    std::uint32_t bits;
    // Copies the bit pattern, not the value; le() then fixes the byte order on any host.
    std::memcpy(&bits, &v, 4);
    s += le(bits, 4);
  }
  return s;
}

class SampleFileTest : public testing::TempDirTest {
 protected:
  // Decodes a whole file, or returns an empty vector after a failed probe. The checks are EXPECT
  // because a fatal ASSERT cannot be used in a function that returns a value.
  std::vector<float> readAll(const std::string& name, std::optional<double> rate = {}) {
    const FileProbe probe = probeFile(path(name), rate);
    EXPECT_TRUE(probe.info) << probe.error;
    if (!probe.info) return {};
    // A frame of IQ is a pair of floats, so the buffer needs twice the frame count.
    const int channels = probe.info->iq ? 2 : 1;
    std::vector<float> out(static_cast<std::size_t>(probe.info->frames * channels));
    FrameReader reader(*probe.info);
    std::string error;
    EXPECT_TRUE(reader.read(0, probe.info->frames, out.data(), error)) << error;
    return out;
  }
};

TEST_F(SampleFileTest, EachRawFormatAtFullScaleOne) {
  // The explicit length keeps the zero byte, at which a plain C string would end.
  put("a_8000sps.cu8", std::string("\x00\xff\x80\x7f", 4));
  put("a_8000sps.cs8", std::string("\x80\x7f\x00\x40", 4));
  put("a_8000sps.cs16", le(0x8000, 2) + le(0x4000, 2));
  put("a_8000sps.cf32", floatBytes({0.25F, -0.75F}));
  // Unsigned bytes are centred on 127.5 and divided by 128: 0 gives -127.5 / 128, and 0x80 gives
  // 0.5 / 128.
  const float cu8 = 127.5F / 128;
  EXPECT_EQ(readAll("a_8000sps.cu8"), (std::vector<float>{-cu8, cu8, 0.5F / 128, -0.5F / 128}));
  // Signed bytes are divided by 128, so -128 reaches -1 but 127 stays just below 1.
  EXPECT_EQ(readAll("a_8000sps.cs8"), (std::vector<float>{-1, 127.0F / 128, 0, 0.5F}));
  EXPECT_EQ(readAll("a_8000sps.cs16"), (std::vector<float>{-1, 0.5F}));
  EXPECT_EQ(readAll("a_8000sps.cf32"), (std::vector<float>{0.25F, -0.75F}));
  // The rate option overrides the name; a partial last sample is left out.
  put("b_8000sps.cs16", le(0x4000, 2) + le(0x4000, 2) + "x");
  const FileProbe probe = probeFile(path("b_8000sps.cs16"), 16000);
  ASSERT_TRUE(probe.info);
  EXPECT_EQ(probe.info->sampleRate, 16000);
  // A cs16 frame takes 4 bytes; of the 5 here one is left over.
  EXPECT_EQ(probe.info->frames, 1);
}

TEST_F(SampleFileTest, WavAudioIqAndTheAuxiChunk) {
  put("mono.wav", wav(1, 8000, le(0x4000, 2) + le(0xC000, 2)));
  put("iq.wav", wav(2, 8000, floatBytes({0.5F, -0.25F}), true, true));
  // 24-bit samples need their sign extended from bit 23: 0xE00000 is -2097152, and over 8388608
  // that is -0.25.
  put("deep.wav", wav(1, 8000, le(0x400000, 3) + le(0xE00000, 3), false, false, 3));
  EXPECT_EQ(readAll("mono.wav"), (std::vector<float>{0.5F, -0.5F}));
  EXPECT_EQ(readAll("deep.wav"), (std::vector<float>{0.5F, -0.25F}));
  EXPECT_EQ(readAll("iq.wav"), (std::vector<float>{0.5F, -0.25F}));
  const FileProbe mono = probeFile(path("mono.wav"), {});
  const FileProbe iq = probeFile(path("iq.wav"), {});
  ASSERT_TRUE(mono.info && iq.info);
  EXPECT_FALSE(mono.info->iq);
  EXPECT_FALSE(mono.info->metadataStart);
  EXPECT_TRUE(iq.info->iq);
  // The 500 milliseconds of the auxi time become the .5, which a double holds exactly.
  EXPECT_EQ(iq.info->metadataStart, 1790453700.5);
  EXPECT_EQ(iq.info->metadataFrequencyHz, 143049000);
}

TEST_F(SampleFileTest, RefusedFilesSayWhy) {
  const std::string good = wav(1, 8000, std::string(200, '\0'));
  put("empty.wav", "");
  // 30 bytes end inside the fmt chunk, before any data.
  put("short.wav", good.substr(0, 30));
  put("none.wav", wav(1, 8000, ""));
  // The name claims 48000 while the header says 8000.
  put("x_48000sps.wav", good);
  put("x.mp3", good);
  put("x.cu8", "ab");
  // The name supplies a rate, so the probe gets as far as noticing that the file is empty.
  put("y_8000sps.cu8", "");
  std::filesystem::create_directory(dir / "d.wav");
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(path("pipe.wav").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* words;
  } cases[] = {
      {"empty.wav", "not a WAV file"},  {"short.wav", "not a WAV file"},
      {"none.wav", "holds no samples"}, {"x_48000sps.wav", "8000 samples a second, not 48000"},
      {"x.mp3", "not a recording"},     {"x.cu8", "--sample-rate"},
      {"y_8000sps.cu8", "no samples"},  {"d.wav", "directory"},
      {"missing.wav", "cannot open"},   {"pipe.wav", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileProbe p = probeFile(path(c.name), {});
    EXPECT_FALSE(p.info);
    EXPECT_NE(p.error.find(c.words), std::string::npos) << p.error;
  }
}

TEST_F(SampleFileTest, ConsecutiveFilesAreOneRecording) {
  // Two seconds at 8000 samples a second, then two more; a third begins late.
  const std::string two = std::string(32000, '\0');
  put("r_20260926_201500Z_143050000Hz_8000sps.cs8", two);
  put("r_20260926_201502Z_143050000Hz_8000sps.cs8",
      two.substr(0, 16000) + std::string(16000, '\x10'));
  put("r_20260926_201510Z_143050000Hz_8000sps.cs8", two);
  const std::string first = path("r_20260926_201500Z_143050000Hz_8000sps.cs8");
  const std::string second = path("r_20260926_201502Z_143050000Hz_8000sps.cs8");
  // Passed in reverse order; the recording must sort them by start time.
  const RecordingOpen open = openRecording({second, first}, {});
  ASSERT_TRUE(open.recording) << open.error;
  const Recording& r = *open.recording;
  EXPECT_EQ(r.files.front().path, first);
  // Each file has 32000 bytes at 2 bytes a frame, that is 16000 frames.
  EXPECT_EQ(r.frames, 32000);
  EXPECT_EQ(r.start, 1790453700);
  EXPECT_EQ(r.mode, ReceiverMode::Iq);
  std::vector<float> out(8);
  RecordingReader reader(r);
  std::string error;
  // Frame 23999 is frame 7999 of the second file, its last silent one. The next three hold 0x10,
  // that is 16 / 128 = 0.125.
  ASSERT_TRUE(reader.read(23999, 4, out.data(), error)) << error;
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0.125F, 0.125F, 0.125F, 0.125F, 0.125F, 0.125F}));

  // The first file ends at 20:15:02, eight seconds before this one starts.
  const RecordingOpen gap =
      openRecording({first, path("r_20260926_201510Z_143050000Hz_8000sps.cs8")}, {});
  EXPECT_FALSE(gap.recording);
  EXPECT_NE(gap.error.find("does not follow"), std::string::npos) << gap.error;
  RecordingOptions usb;
  usb.mode = ReceiverMode::Usb;
  const RecordingOpen audio = openRecording({first}, usb);
  // The station's sideband does not make an IQ file audio.
  RecordingOptions station;
  // Unlike options.mode above, which is refused for IQ samples, this setting gives way to what the
  // file holds.
  station.stationSideband = ReceiverMode::Lsb;
  EXPECT_EQ(openRecording({first}, station).recording->mode, ReceiverMode::Iq);
  EXPECT_NE(audio.error.find("holds IQ samples"), std::string::npos) << audio.error;
}

}  // namespace
}  // namespace korvel::identify
