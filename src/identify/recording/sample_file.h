// One recording file: what it holds (read from its header, its metadata
// and its name) and a reader of its samples from any place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "identify/recording/file_name.h"

namespace korvel::identify {

struct FileInfo {
  std::string path;
  SampleFormat format = SampleFormat::Wav;
  bool iq = false;          // two channels, I and Q; else one channel of audio
  double sampleRate = 0;    // samples (frames) a second
  std::int64_t frames = 0;  // samples of each channel
  NameFacts name;
  // A WAV's metadata chunk (the 'auxi' chunk of SDR#): its start and centre.
  std::optional<double> metadataStart;
  std::optional<double> metadataFrequencyHz;
};

struct FileProbe {
  std::optional<FileInfo> info;
  std::string error;  // why the file cannot be read, without its name
};

// Opens the file and reads what it holds. A raw IQ file takes its rate from
// `sampleRate` when given, else from its name; a WAV's rate is its
// header's, and a name or `sampleRate` that says otherwise is an error.
FileProbe probeFile(const std::string& path, std::optional<double> sampleRate);

// Reads frames as floats, one a frame for audio and I, Q pairs for IQ, at
// full scale 1. One reader per thread; each opens its own handle.
class FrameReader {
 public:
  explicit FrameReader(const FileInfo& info);
  ~FrameReader();
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;
  // Frames [from, from + count) into `out` (count * channels floats); false
  // with the reason when they cannot be read.
  bool read(std::int64_t from, std::int64_t count, float* out, std::string& error);

 private:
  const FileInfo& info_;
  void* sound_ = nullptr;     // SNDFILE* for a WAV
  std::FILE* raw_ = nullptr;  // for raw IQ
  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t byteCapacity_ = 0;
};

}  // namespace korvel::identify
