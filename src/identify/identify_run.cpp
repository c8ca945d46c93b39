/*
 * Streams one recording twice through the same decimation plan: a short pass with fine bins
 * measures the receiver's frequency error, then a full pass with coarser bins feeds the matcher,
 * the trace finder and the optional picture frame by frame. From bandOf on, frequencies are
 * offsets from the nominal carrier, so band limits, the measured carrier offset and predicted
 * Doppler shifts can be added and compared directly. A failing step returns at once, and the rows
 * are written after the picture, so an earlier failure puts no rows on the output.
 */
#include "identify/identify_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "identify/classify.h"
#include "identify/match/carrier.h"
#include "identify/match/matcher.h"
#include "identify/match/prediction.h"
#include "identify/match/traces.h"
#include "identify/spectrogram_plot.h"
#include "identify/spectrum/spectrogram.h"
#include "passes/inputs/regular_files.h"
#include "passes/objects/receiver.h"
#include "passes/output/output_formats.h"
#include "text/printable_text.h"

namespace korvel::identify {

namespace {

constexpr double BAND_HZ = 8500;        // of RF either side of the carrier, where recorded
constexpr double EDGE_HZ = 100;         // kept clear of an audio recording's ends
constexpr double CARRIER_SECONDS = 60;  // looked at for the carrier
constexpr double CARRIER_SEARCH_HZ = 3000;
constexpr double CARRIER_BIN_HZ = 1.5;
constexpr double BIN_HZ = 6;
constexpr double HOP_SECONDS = 0.1;
// Equal to the matcher's default maxTimeSlip, so a window that ends up to 2 s before the recording
// starts can still be matched at a slip.
constexpr double SLIP_SECONDS = 2;  // predictions searched this far beyond the recording

passes::Failure fail(const std::string& text) { return passes::Failure{text}; }

std::string hertz(double hz) {
  char s[48];
  std::snprintf(s, sizeof s, "%.3f MHz", hz / 1e6);
  return s;
}

// The band the recording holds, as offsets from the carrier: an audio
// recording from just above 0 Hz to just below half its rate.
struct Band {
  double mixHz = 0;  // the recording's own frequency of the carrier
  double low = 0, high = 0;
  bool flip = false;
};

// Empty when the carrier itself is not strictly inside the recorded band; otherwise low < 0 < high
// holds, which the later symmetric bandwidth relies on.
std::optional<Band> bandOf(const Recording& r, double carrierHz) {
  Band b;
  const double half = 0.5 * r.sampleRate;
  if (r.mode == ReceiverMode::Iq) {
    // An IQ recording spans both sides of its tuned frequency, and a tenth at either end is left
    // out. At 48000 samples/s tuned 5000 Hz below the carrier, mixHz is 5000 and the band runs
    // from -21600 - 5000 = -26600 to 21600 - 5000 = 16600 Hz, before the cut to BAND_HZ.
    b.mixHz = carrierHz - r.frequencyHz;
    b.low = -0.9 * half - b.mixHz;
    b.high = 0.9 * half - b.mixHz;
  } else {
    // The receiver's audio: the carrier's tone, and the shifts of the
    // audio's two ends.
    passes::Receiver receiver;
    receiver.dialHz = r.frequencyHz;
    receiver.mode = r.mode == ReceiverMode::Lsb ? passes::Sideband::Lsb : passes::Sideband::Usb;
    b.mixHz = *passes::audioHz(receiver, carrierHz, 0);
    b.flip = r.mode == ReceiverMode::Lsb;
    const double a = *passes::dopplerOfAudio(receiver, carrierHz, EDGE_HZ);
    const double z = *passes::dopplerOfAudio(receiver, carrierHz, half - EDGE_HZ);
    // On the lower sideband a rising audio tone means a falling radio frequency, so the two ends
    // come out in reverse order and have to be sorted.
    b.low = std::min(a, z);
    b.high = std::max(a, z);
  }
  // Tested before the limits are cut to BAND_HZ, since the cut would move a band lying wholly
  // beyond 8500 Hz and hide that it misses the carrier.
  if (b.low >= 0 || b.high <= 0) return std::nullopt;
  b.low = std::max(b.low, -BAND_HZ);
  b.high = std::min(b.high, BAND_HZ);
  return b;
}

// The picture goes only over a regular file or where nothing is: checked
// before the run and again at the write.
passes::Status plotTarget(const std::string& plotFile) {
  const passes::Result<std::string> target = passes::writeTarget(plotFile);
  if (!target)
    return fail("cannot write '" + passes::printable(plotFile) + "': " + target.message());
  return passes::Done{};
}

// The frame of the picture: as `korvel passes --plot` draws it, over the
// recording's span.
passes::PlotFrame pictureFrame(const IdentifyRequest& request, const Recording& rec) {
  passes::PlotFrame frame;
  char frequency[48];
  std::snprintf(frequency, sizeof frequency, " %.6f MHz", request.transmitter.frequencyHz / 1e6);
  frame.transmitter = passes::printable(request.transmitter.name) + frequency;
  frame.observer =
      (request.observerName.empty() ? "" : passes::printable(request.observerName) + " ") +
      passes::siteText(request.observer);
  frame.start = rec.start;
  frame.end = rec.start + rec.duration();
  frame.frequencyHz = request.transmitter.frequencyHz;
  return frame;
}

std::string carrierSummary(const Carrier& c) {
  if (!c.found) return "no carrier line found (the nominal frequency used)";
  char s[96];
  std::snprintf(s, sizeof s, "carrier %+.1f Hz (%.1f dB)", c.offsetHz, c.snrDb);
  return s;
}

}  // namespace

passes::Status runIdentify(const IdentifyRequest& request, std::FILE* out,
                           const passes::NoteSink& note) {
  if (!request.plotFile.empty())
    if (const passes::Status target = plotTarget(request.plotFile); !target)
      return fail(target.message());
  const RecordingOpen open = openRecording(request.recordings, request.recording);
  if (!open.recording) return fail(open.error);
  const Recording& rec = *open.recording;
  for (const std::string& n : rec.notes) note(n);
  const double carrierHz = request.transmitter.frequencyHz;
  const std::optional<Band> band = bandOf(rec, carrierHz);
  if (!band)
    return fail(passes::printable(rec.files.front().path) + ": the carrier of " +
                passes::printable(request.transmitter.name) + " (" + hertz(carrierHz) +
                ") lies outside the recording (" + hertz(rec.frequencyHz) + "): give --dial HZ");
  // The plan takes one width for both sides, so the farther edge decides: a band from -8500 to
  // 3000 Hz gives 8500. The narrower side is still enforced later through lowHz and highHz.
  const double bandHz = std::max(-band->low, band->high);
  const DecimationPlan plan =
      decimationPlan(rec.sampleRate, rec.mode != ReceiverMode::Iq, band->flip, band->mixHz, bandHz);

  // The windows first: an element file that cannot be read ends the run
  // before the recording is read.
  PredictionRequest predict;
  predict.observer = request.observer;
  predict.transmitter = request.transmitter;
  predict.elementFiles = request.elementFiles;
  predict.start = rec.start - SLIP_SECONDS;
  predict.end = rec.start + rec.duration() + SLIP_SECONDS;
  predict.minimumElevation = request.minimumElevation;
  predict.threads = request.threads;
  const passes::Result<std::vector<PredictedWindow>> predicted = predictWindows(predict, note);
  if (!predicted) return fail(predicted.message());
  const std::vector<PredictedWindow>& windows = *predicted;

  // Then the carrier, from the first minute of the recording.
  const SpectrumLayout carrierLayout =
      spectrumLayout(rec, plan, bandHz, CARRIER_BIN_HZ, 0.25, CARRIER_SECONDS);
  // The huge time limit lets this layout cover the whole recording, where the carrier's layout
  // stops after 60 s. Its wider bins and shorter hop follow echoes that drift in frequency, while
  // the carrier stands still and gains from narrow bins.
  const SpectrumLayout layout = spectrumLayout(rec, plan, bandHz, BIN_HZ, HOP_SECONDS, 1e12);
  if (layout.frames == 0)
    return fail(passes::printable(rec.files.front().path) + ": the recording is too short");
  std::string error;
  CarrierSearch search;
  if (!streamSpectrum(
          rec, plan, carrierLayout, request.threads,
          [&](const SpectrumFrame& f) { addCarrierFrame(search, f); }, error))
    return fail(error);
  // The receiver's own centre is 0 Hz in an IQ recording, which is -mixHz once measured from the
  // carrier. With mixHz at 5000 the line near -5000 Hz is passed over; audio recordings have no
  // such line to exclude.
  const Carrier carrier = findCarrier(
      search, carrierLayout, CARRIER_SEARCH_HZ, band->low, band->high,
      rec.mode == ReceiverMode::Iq ? std::optional<double>(-band->mixHz) : std::nullopt);

  MatchSettings match;
  // Without a carrier line the receiver is taken to be exactly on frequency. The matcher adds this
  // offset to each predicted Doppler shift, so an error here moves all the curves alike, and only
  // its few slip bins can absorb it.
  match.carrierHz = carrier.found ? carrier.offsetHz : 0;
  match.lowHz = band->low;
  match.highHz = band->high;
  TraceSettings traceSettings;
  traceSettings.lowHz = band->low;
  traceSettings.highHz = band->high;
  traceSettings.carrierHz = match.carrierHz;
  if (rec.mode == ReceiverMode::Iq) traceSettings.centreHz = match.centreHz = -band->mixHz;
  // The matcher keeps a reference to the windows, not a copy, so they must outlive it. It also
  // counts on their order by start time, as predictWindows returns them.
  Matcher matcher(windows, layout, match);
  TraceFinder traces(layout, traceSettings);
  std::optional<SpectrogramPicture> picture;
  if (!request.plotFile.empty())
    picture.emplace(layout, pictureFrame(request, rec), match.carrierHz);
  // A second pass over the recording, because the curves cannot be placed until the carrier's
  // offset is known. The three consumers see the same frames in the same order, and none needs the
  // spectrogram held in memory here.
  if (!streamSpectrum(
          rec, plan, layout, request.threads,
          [&](const SpectrumFrame& f) {
            matcher.add(f);
            traces.add(f);
            if (picture) picture->add(f);
          },
          error))
    return fail(error);

  // scores() also rates the windows still open when the recording ends, so it must come after the
  // last frame. Its entries keep the order of the windows.
  const Classified result =
      classify(windows, matcher.scores(), traces.finish(), carrier, rec, layout);
  const std::string title = "The recording " + passes::printable(rec.files.front().path) + ", " +
                            passes::printable(request.transmitter.name) + " heard from " +
                            (request.observerName.empty() ? "" : request.observerName + ", ") +
                            passes::siteText(request.observer);
  // The picture goes out before the rows: when it cannot be written, the run ends with nothing on
  // the output. The target is resolved anew because the file system may have changed during the
  // long pass.
  if (picture) {
    std::string reason;
    const passes::Result<std::string> target = passes::writeTarget(request.plotFile);
    if (!target) return fail(plotTarget(request.plotFile).message());
    if (!picture->write(*target, windows, result, &reason))
      return fail("cannot write '" + passes::printable(request.plotFile) + "': " + reason);
  }
  const std::string text = reportText(result.rows, request.format, title);
  std::fwrite(text.data(), 1, text.size(), out);
  // Buffered text may fail only when flushed, and the stream's error flag also catches an fwrite
  // that fell short, so its return value needs no separate check.
  if (std::fflush(out) != 0 || std::ferror(out))
    return fail(std::string("cannot write the output: ") + std::strerror(errno));

  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // Reads for example "heard 3 of 5 windows predicted in the band (2 outside it), 1 meteor, 0
  // unknown traces, carrier +12.3 Hz (14.0 dB)". It goes to the notes, so the output holds nothing
  // but the report.
  const std::string summary = "heard " + std::to_string(result.heard) + " of " +
                              count(result.inBand, "window", "windows") +
                              " predicted in the band (" + std::to_string(result.outOfBand) +
                              " outside it), " + count(result.meteors, "meteor", "meteors") + ", " +
                              count(result.unknown, "unknown trace", "unknown traces") + ", ";
  note(summary + carrierSummary(carrier));
  return passes::Done{};
}

}  // namespace korvel::identify
