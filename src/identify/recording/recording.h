// Several files of one recording run read as one recording: their start,
// frequency and rate agreed, each following the one before.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "identify/recording/sample_file.h"

namespace korvel::identify {

// How the receiver turned the radio frequency into the samples.
enum class ReceiverMode {
  Usb,  // audio: radio frequency = dial + audio frequency
  Lsb,  // audio: radio frequency = dial - audio frequency
  Iq,   // complex samples around the centre frequency
};

struct RecordingOptions {
  std::optional<double> start;       // --start, UTC seconds
  std::optional<double> dialHz;      // --dial
  std::optional<double> sampleRate;  // --sample-rate
  std::optional<ReceiverMode> mode;  // --mode
  // The station's sideband: for audio recordings when --mode is not given.
  std::optional<ReceiverMode> stationSideband;
};

struct Recording {
  std::vector<FileInfo> files;            // in time order
  std::vector<std::int64_t> firstFrames;  // of each file in the whole
  std::int64_t frames = 0;
  double start = 0;  // UTC seconds of the first sample
  double sampleRate = 0;
  double frequencyHz = 0;  // dial (audio) or centre (IQ)
  ReceiverMode mode = ReceiverMode::Usb;
  std::vector<std::string> notes;  // for standard error
  double duration() const { return static_cast<double>(frames) / sampleRate; }
  int channels() const { return mode == ReceiverMode::Iq ? 2 : 1; }
};

struct RecordingOpen {
  std::optional<Recording> recording;
  std::string error;  // "NAME: what is wrong", or what option to give
};

RecordingOpen openRecording(const std::vector<std::string>& paths, const RecordingOptions& options);

// Reads frames of the whole recording across its files; one per thread.
class RecordingReader {
 public:
  explicit RecordingReader(const Recording& recording);
  bool read(std::int64_t from, std::int64_t count, float* out, std::string& error);

 private:
  const Recording& recording_;
  std::vector<std::unique_ptr<FrameReader>> readers_;
};

}  // namespace korvel::identify
