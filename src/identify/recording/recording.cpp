/*
 * Joins probed files into one run of frames and reads across their borders. openRecording probes
 * each path, sorts the files when their own start times are to be used, takes start, frequency and
 * mode from the options or the first file, and then holds the others against that first file. The
 * running sum of frames it stores in firstFrames is what RecordingReader later uses to find the
 * file that holds a given frame.
 */
#include "identify/recording/recording.h"

#include <algorithm>
#include <cmath>

#include "text/printable_text.h"

namespace korvel::identify {

namespace {

// Names give whole seconds: a file may begin up to this far from the end of
// the one before it.
constexpr double FOLLOW_TOLERANCE = 2.5;

std::string named(const std::string& path) { return passes::printable(path); }

// The name goes before the metadata, here and for the frequency.
std::optional<double> startOf(const FileInfo& f) {
  return f.name.start ? f.name.start : f.metadataStart;
}
std::optional<double> frequencyOf(const FileInfo& f) {
  return f.name.frequencyHz ? f.name.frequencyHz : f.metadataFrequencyHz;
}

RecordingOpen failed(std::string error) {
  RecordingOpen r;
  r.error = std::move(error);
  return r;
}

}  // namespace

// Needs at least one path, as the first file sets the values for the whole. The first problem
// found ends the work with an error and no recording.
RecordingOpen openRecording(const std::vector<std::string>& paths,
                            const RecordingOptions& options) {
  std::vector<FileInfo> files;
  for (const std::string& p : paths) {
    FileProbe probe = probeFile(p, options.sampleRate);
    if (!probe.info) return failed(named(p) + ": " + probe.error);
    files.push_back(std::move(*probe.info));
  }
  // With a start given as an option, or a file without one, the order of the paths stands and the
  // gaps between files are not checked.
  const bool ordered = !options.start && std::all_of(files.begin(), files.end(),
                                                     [](const FileInfo& f) { return startOf(f); });
  if (ordered)
    std::stable_sort(files.begin(), files.end(), [](const FileInfo& a, const FileInfo& b) {
      return *startOf(a) < *startOf(b);
    });
  Recording r;
  const FileInfo& first = files.front();
  r.sampleRate = first.sampleRate;
  const std::optional<double> start = options.start ? options.start : startOf(first);
  if (!start)
    return failed(named(first.path) +
                  ": neither its name nor its metadata gives the start time: give --start TIME");
  r.start = *start;
  if (!options.start && first.name.start && first.name.startIsLocal)
    r.notes.push_back(named(first.path) +
                      ": the time in the name has no zone; taken as local time");
  const std::optional<double> frequency = options.dialHz ? options.dialHz : frequencyOf(first);
  if (!frequency)
    return failed(named(first.path) + ": neither its name nor its metadata gives the " +
                  (first.iq ? "centre" : "dial") + " frequency: give --dial HZ");
  r.frequencyHz = *frequency;
  if (first.iq) {
    if (options.mode && *options.mode != ReceiverMode::Iq)
      return failed(named(first.path) + ": holds IQ samples, not audio for --mode usb or lsb");
    r.mode = ReceiverMode::Iq;
  } else {
    if (options.mode == ReceiverMode::Iq)
      return failed(named(first.path) + ": holds one channel of audio, not IQ for --mode iq");
    // An explicit mode wins, then the station's sideband, then upper sideband.
    r.mode = options.mode.value_or(options.stationSideband.value_or(ReceiverMode::Usb));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileInfo& f = files[i];
    if (i > 0) {
      const FileInfo& before = files[i - 1];
      if (f.iq != first.iq || f.sampleRate != first.sampleRate || f.format != first.format)
        return failed(named(f.path) + ": does not hold samples of the same kind and rate as " +
                      named(first.path));
      // A file that does not tell its frequency is accepted, and a given dial frequency overrides
      // them all.
      if (!options.dialHz && frequencyOf(f) && frequencyOf(first) &&
          *frequencyOf(f) != *frequencyOf(first))
        return failed(named(f.path) + ": was recorded on another frequency than " +
                      named(first.path));
      if (ordered) {
        // A file of 2880000 frames at 48000 a second lasts 60 s. If it began at 20:15:00, a next
        // file at 20:16:02 is accepted and one at 20:16:03 is refused.
        const double expected =
            *startOf(before) + static_cast<double>(before.frames) / r.sampleRate;
        if (std::fabs(*startOf(f) - expected) > FOLLOW_TOLERANCE)
          return failed(named(f.path) + ": does not follow " + named(before.path) +
                        " (its start is " + std::to_string(std::lround(*startOf(f) - expected)) +
                        " s from the end of that one)");
      }
    }
    // Files of 100 and 50 frames get first frames 0 and 100, and the total is 150. A tolerated gap
    // adds no frames.
    r.firstFrames.push_back(r.frames);
    r.frames += f.frames;
  }
  // Moved last, because first and before refer to elements of files.
  r.files = std::move(files);
  RecordingOpen open;
  open.recording = std::move(r);
  return open;
}

// Keeps a reference, so the recording must outlive the reader. Each file is opened when a read
// first reaches it.
RecordingReader::RecordingReader(const Recording& recording) : recording_(recording) {
  readers_.resize(recording.files.size());
}

// The range must lie within the recording's frames, and out must hold count times channels floats.
// After a failure, out may already hold the part from earlier files.
bool RecordingReader::read(std::int64_t from, std::int64_t count, float* out, std::string& error) {
  const int channels = recording_.channels();
  while (count > 0) {
    // Finds the first file that begins after the frame; the one before it holds the frame. With
    // first frames 0 and 100, reading 30 frames from 90 takes 10 from the first file and then 20
    // from the second.
    const auto it =
        std::upper_bound(recording_.firstFrames.begin(), recording_.firstFrames.end(), from);
    const auto index = static_cast<std::size_t>(it - recording_.firstFrames.begin() - 1);
    const FileInfo& file = recording_.files[index];
    const std::int64_t local = from - recording_.firstFrames[index];
    const std::int64_t take = std::min(count, file.frames - local);
    if (!readers_[index]) readers_[index] = std::make_unique<FrameReader>(file);
    if (!readers_[index]->read(local, take, out, error)) {
      error = named(file.path) + ": " + error;
      return false;
    }
    from += take;
    count -= take;
    out += take * channels;
  }
  return true;
}

}  // namespace korvel::identify
