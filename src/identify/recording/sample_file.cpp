/*
 * Checks whether a path is a readable recording and delivers its samples as floats. probeFile
 * settles format, rate, channels and length without decoding samples: a WAV file answers through
 * libsndfile and its chunks, a raw file through its name, its size and the given rate. FrameReader
 * then opens the file at its first read, keeps the handle until destruction, and converts the raw
 * integer formats to a range of about -1 to 1.
 */
#include "identify/recording/sample_file.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "geo/calendar.h"

namespace korvel::identify {

namespace {

std::size_t bytesPerValue(SampleFormat f) {
  switch (f) {
    case SampleFormat::Cu8:
    case SampleFormat::Cs8:
      return 1;
    case SampleFormat::Cs16:
      return 2;
    default:
      return 4;
  }
}

// Builds the number byte by byte, so the result does not depend on the machine's byte order. The
// top byte is cast first because shifting it as an int could reach the sign bit. Bytes 80 BB 00 00
// give 48000.
std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
unsigned le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// SDR#'s 'auxi' chunk: a SYSTEMTIME of the start, one of the stop, then the
// centre frequency in Hz.
void readAuxiliaryChunk(const std::string& path, FileInfo& info) {
  // A file that cannot be opened, or has no such chunk, leaves info as it was.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  unsigned char head[12];
  if (std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    unsigned char chunk[8];
    while (std::fread(chunk, 1, 8, f) == 8) {
      const std::uint32_t size = le32(chunk + 4);
      if (std::memcmp(chunk, "auxi", 4) == 0 && size >= 36) {
        // Two times of 16 bytes each put the frequency at byte 32. Within a time, bytes 4 and 5
        // are the day of the week, so the day of the month is read from byte 6.
        unsigned char a[36];
        if (std::fread(a, 1, 36, f) != 36) break;
        const int y = static_cast<int>(le16(a)), mo = static_cast<int>(le16(a + 2));
        const int d = static_cast<int>(le16(a + 6));
        // An invalid date leaves the start empty, but the frequency is still read. The time is
        // taken as UTC.
        if (y >= 1970 && passes::validDate({y, mo, d}))
          info.metadataStart = static_cast<double>(passes::daysFromCivil({y, mo, d})) * 86400.0 +
                               le16(a + 8) * 3600.0 + le16(a + 10) * 60.0 + le16(a + 12) +
                               le16(a + 14) / 1000.0;
        if (const std::uint32_t hz = le32(a + 32); hz > 0) info.metadataFrequencyHz = hz;
        break;
      }
      if (std::memcmp(chunk, "data", 4) == 0) break;  // SDR# writes it before the samples
      // RIFF pads chunks to an even length: one of 37 bytes is followed by a pad byte, so 38 are
      // skipped.
      if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) break;
    }
  }
  std::fclose(f);
}

// The tolerance is relative: at 2400000 samples a second, a difference of up to 2.4 passes.
bool sameRate(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(a, b); }

std::string rateText(double r) {
  char s[32];
  std::snprintf(s, sizeof s, "%.0f", r);
  return s;
}

}  // namespace

// Returns either info or an error, and the checks run from cheap to costly.
FileProbe probeFile(const std::string& path, std::optional<double> sampleRate) {
  FileProbe probe;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    probe.error = "cannot open: " + std::string(std::strerror(ENOENT));
    return probe;
  }
  if (std::filesystem::is_directory(status)) {
    probe.error = "is a directory, not a recording";
    return probe;
  }
  // Comes before any open, since opening a FIFO for reading can block until something writes to
  // it.
  if (!std::filesystem::is_regular_file(status)) {
    probe.error = "is not a regular file (a device, FIFO or socket), not a recording";
    return probe;
  }
  FileInfo info;
  info.path = path;
  info.name = readFileName(path);
  if (!info.name.format) {
    probe.error =
        "is not a recording korvel reads (.wav, .cu8, .cs8, .cs16, .cf32, .raw, .cfile, .c64)";
    return probe;
  }
  info.format = *info.name.format;
  if (info.format == SampleFormat::Wav) {
    // libsndfile expects the format field to be zero when it opens a file for reading.
    SF_INFO sf{};
    SNDFILE* s = sf_open(path.c_str(), SFM_READ, &sf);
    if (!s) {
      probe.error = std::string("is not a WAV file that can be read: ") + sf_strerror(nullptr);
      return probe;
    }
    sf_close(s);
    if (sf.channels != 1 && sf.channels != 2) {
      probe.error =
          "has " + std::to_string(sf.channels) + " channels (one of audio or two of IQ expected)";
      return probe;
    }
    info.iq = sf.channels == 2;
    info.sampleRate = sf.samplerate;
    info.frames = sf.frames;
    // The header's rate stands; the name and the option may only confirm it.
    for (const std::optional<double> other : {info.name.sampleRate, sampleRate})
      if (other && !sameRate(*other, info.sampleRate)) {
        probe.error = "holds " + rateText(info.sampleRate) + " samples a second, not " +
                      rateText(*other) + " as " +
                      (other == sampleRate ? "--sample-rate says" : "its name says");
        return probe;
      }
    readAuxiliaryChunk(path, info);
  } else {
    info.iq = true;
    // Raw samples have no header, so the rate must come from outside, and the option goes before
    // the name.
    const std::optional<double> rate = sampleRate ? sampleRate : info.name.sampleRate;
    if (!rate) {
      probe.error = "does not say its sample rate: give --sample-rate";
      return probe;
    }
    info.sampleRate = *rate;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      probe.error = "cannot be read: " + ec.message();
      return probe;
    }
    // Whole frames only: 1000003 bytes of cs16 at 4 bytes a frame give 250000 frames, and the last
    // 3 bytes are left out.
    info.frames = static_cast<std::int64_t>(size / (2 * bytesPerValue(info.format)));
  }
  // Written as a negated comparison so that a rate that is not a number is refused too.
  if (!(info.sampleRate >= 4000) || info.sampleRate > 100e6) {
    probe.error =
        "has a sample rate of " + rateText(info.sampleRate) + " a second (4000 to 100000000 read)";
    return probe;
  }
  // Also catches a raw file shorter than one frame. RecordingReader relies on this, since an empty
  // file would share its first frame with the next.
  if (info.frames <= 0) {
    probe.error = "holds no samples";
    return probe;
  }
  probe.info = std::move(info);
  return probe;
}

FrameReader::FrameReader(const FileInfo& info) : info_(info) {}

FrameReader::~FrameReader() {
  if (sound_) sf_close(static_cast<SNDFILE*>(sound_));
  if (raw_) std::fclose(raw_);
}

// Fills out with count frames from the given one, channels interleaved. Every call seeks first, so
// reads may come in any order. Fewer samples than asked for is a failure, not a short read.
bool FrameReader::read(std::int64_t from, std::int64_t count, float* out, std::string& error) {
  const int channels = info_.iq ? 2 : 1;
  if (info_.format == SampleFormat::Wav) {
    if (!sound_) {
      SF_INFO sf{};
      sound_ = sf_open(info_.path.c_str(), SFM_READ, &sf);
      if (!sound_) {
        error = sf_strerror(nullptr);
        return false;
      }
    }
    auto* s = static_cast<SNDFILE*>(sound_);
    // sf_readf_float counts frames, not single values, and by default scales integer samples to
    // the range -1 to 1.
    if (sf_seek(s, from, SEEK_SET) != from || sf_readf_float(s, out, count) != count) {
      error = "the samples end early";
      return false;
    }
    return true;
  }
  if (!raw_) {
    raw_ = std::fopen(info_.path.c_str(), "rb");
    if (!raw_) {
      error = std::strerror(errno);
      return false;
    }
  }
  const std::size_t width = bytesPerValue(info_.format);
  const std::size_t values = static_cast<std::size_t>(count) * static_cast<std::size_t>(channels);
  // The buffer grows when needed and is reused by later calls.
  if (byteCapacity_ < values * width) {
    byteCapacity_ = values * width;
    bytes_.reset(new unsigned char[byteCapacity_]);
  }
  // The multiplication is done in off_t: frame 600000000 of cs16 begins at byte 2400000000, beyond
  // a 32-bit int.
  if (fseeko(raw_, static_cast<off_t>(from) * channels * static_cast<off_t>(width), SEEK_SET) !=
          0 ||
      std::fread(bytes_.get(), width, values, raw_) != values) {
    error = "the samples end early";
    return false;
  }
  const unsigned char* b = bytes_.get();
  switch (info_.format) {
    case SampleFormat::Cu8:
      // Unsigned bytes have their middle between 127 and 128, so 0 becomes -0.99609375 and 255
      // becomes 0.99609375.
      for (std::size_t i = 0; i < values; ++i)
        out[i] = (static_cast<float>(b[i]) - 127.5F) / 128.0F;
      break;
    case SampleFormat::Cs8:
      for (std::size_t i = 0; i < values; ++i)
        out[i] = static_cast<float>(static_cast<signed char>(b[i])) / 128.0F;
      break;
    case SampleFormat::Cs16:
      // The cast to 16 bits restores the sign: 0x8000 becomes -32768 and so -1.
      for (std::size_t i = 0; i < values; ++i)
        out[i] = static_cast<float>(static_cast<std::int16_t>(le16(b + 2 * i))) / 32768.0F;
      break;
    default:
      for (std::size_t i = 0; i < values; ++i) {
        // The bits are put together in little-endian order and copied into the float, so values
        // keep their scale and are not clipped.
        const std::uint32_t bits = le32(b + 4 * i);
        std::memcpy(out + i, &bits, 4);
      }
      break;
  }
  return true;
}

}  // namespace korvel::identify
