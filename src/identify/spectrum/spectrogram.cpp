/*
 * Computes a recording's spectrogram in batches, so that long recordings need no more memory than
 * short ones. `spectrumLayout` settles the FFT size, the bins, the hop and the number of frames,
 * and `streamSpectrum` follows it. Each batch reads and decimates pieces in parallel into one
 * baseband buffer, transforms its frames in parallel, then hands them on in order from the calling
 * thread. The samples that the next frames overlap stay in the buffer for the next batch.
 */
#include "identify/spectrum/spectrogram.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "passes/search/parallel_for.h"

namespace korvel::identify {

namespace {

// Counted in input samples; `streamSpectrum` divides it by the decimation factor to get a piece of
// baseband.
constexpr std::int64_t PIECE_INPUT_FRAMES = 262144;
constexpr std::int64_t MAX_PIECES = 32;
constexpr int FLOOR_BAND = 64;  // bins of each median of the noise floor

// The noise floor of a frame: the median of each group of bins (robust
// against the few bins a trace takes), scaled to a mean and laid linearly
// between the groups' middles.
void noiseFloor(const std::vector<float>& power, std::vector<float>& floor) {
  const int n = static_cast<int>(power.size());
  const int groups = std::max(1, n / FLOOR_BAND);
  std::vector<float> level(static_cast<std::size_t>(groups)), scratch;
  std::vector<double> middle(static_cast<std::size_t>(groups));
  for (int g = 0; g < groups; ++g) {
    // The rounding spreads the remainder over the groups: 200 bins make 3 groups, 0 to 65, 66 to
    // 132 and 133 to 199.
    const int a = g * n / groups, b = (g + 1) * n / groups;
    scratch.assign(power.begin() + a, power.begin() + b);
    std::nth_element(scratch.begin(), scratch.begin() + (b - a) / 2, scratch.end());
    // The power of Gaussian noise in a bin is exponentially distributed, and its median is ln 2
    // times its mean: a median of 0.693 means a floor of 1.
    level[static_cast<std::size_t>(g)] =
        scratch[static_cast<std::size_t>((b - a) / 2)] / std::numbers::ln2_v<float>;
    middle[static_cast<std::size_t>(g)] = 0.5 * (a + b - 1);
  }
  floor.resize(power.size());
  std::size_t g = 0;
  for (int i = 0; i < n; ++i) {
    while (g + 1 < middle.size() && middle[g + 1] <= i) ++g;
    // Beyond the middles of the first and last groups there is nothing to interpolate with, so the
    // nearest level is held.
    if (g + 1 >= middle.size() || i <= middle[0]) {
      floor[static_cast<std::size_t>(i)] = level[i <= middle[0] ? 0 : g];
      continue;
    }
    // With the 200 bins above, the first middles are 32.5 and 99, so bin 66 takes about half of
    // each level.
    const double share = (i - middle[g]) / (middle[g + 1] - middle[g]);
    floor[static_cast<std::size_t>(i)] =
        static_cast<float>(level[g] + share * (level[g + 1] - level[g]));
  }
}

// The FFT arrays of one thread, kept from frame to frame and batch to batch
// rather than allocated for each frame: the plan runs on any arrays that
// fftwf_alloc_complex aligns as it aligned the plan's own.
struct FftArrays {
  fftwf_complex* in = nullptr;
  fftwf_complex* out = nullptr;
  int size = 0;
  FftArrays() = default;
  // The struct owns its arrays; a copy would free them twice.
  FftArrays(const FftArrays&) = delete;
  FftArrays& operator=(const FftArrays&) = delete;
  ~FftArrays() { release(); }
  void release() {
    if (in) fftwf_free(in);
    if (out) fftwf_free(out);
    in = out = nullptr;
    size = 0;
  }
  // The arrays are replaced when the size changes, and their contents are then undefined, so the
  // caller fills `in` completely before each transform.
  void fit(int n) {
    if (n == size) return;
    release();
    in = fftwf_alloc_complex(static_cast<std::size_t>(n));
    out = fftwf_alloc_complex(static_cast<std::size_t>(n));
    size = n;
  }
};

}  // namespace

// Frame 10 with a hop of 2400, 4096 points and 24000 samples a second has its middle 26048 samples
// in, 1.085 s. The filters' delay is taken off because their output describes earlier input.
double SpectrumLayout::timeOf(std::int64_t frame) const {
  return start + (static_cast<double>(frame * hop) + 0.5 * fftSize) / rate - delay;
}

SpectrumLayout spectrumLayout(const Recording& recording, const DecimationPlan& plan, double bandHz,
                              double binHz, double hopSeconds, double maxSeconds) {
  SpectrumLayout l;
  l.rate = plan.outputRate();
  l.fftSize = 256;
  while (l.rate / l.fftSize > binHz * 1.41) l.fftSize *= 2;
  l.binHz = l.rate / l.fftSize;
  // The limit keeps the band inside the FFT's range, so that positive and negative bins stay
  // distinct.
  const int edge = std::min(l.fftSize / 2 - 1, static_cast<int>(std::floor(bandHz / l.binHz)));
  l.lo = -edge;
  l.hi = edge;
  l.hop = std::max<std::int64_t>(1, std::llround(hopSeconds * l.rate));
  l.start = recording.start;
  l.delay = plan.delay();
  const auto total =
      static_cast<std::int64_t>(static_cast<double>(recording.frames) / plan.factor());
  const auto limit =
      static_cast<std::int64_t>(std::min(static_cast<double>(total), maxSeconds * l.rate));
  // Frames must fit whole: 240000 samples, 4096 points and a hop of 2400 give 98 full hops and the
  // first frame, 99 in all. A recording shorter than one FFT gives none.
  l.frames = limit < l.fftSize ? 0 : (limit - l.fftSize) / l.hop + 1;
  return l;
}

bool streamSpectrum(const Recording& recording, const DecimationPlan& plan,
                    const SpectrumLayout& layout, unsigned threads,
                    const std::function<void(const SpectrumFrame&)>& take, std::string& error) {
  const int n = layout.fftSize;
  const std::int64_t factor = plan.factor();
  // In baseband samples. The hop, at least 1, is the lower limit, so the divisions by `pieceOut`
  // below stay valid even for a very large factor.
  const std::int64_t pieceOut = std::max<std::int64_t>(layout.hop, PIECE_INPUT_FRAMES / factor);
  // Two pieces a thread in flight, and no more than MAX_PIECES whatever the
  // number of threads: the memory stays bounded.
  const std::int64_t batchOut =
      pieceOut * std::min<std::int64_t>(2 * std::max(1U, threads), MAX_PIECES);
  const int channels = recording.channels();

  // A Hann window, against the leakage of strong lines into other bins. Power is not corrected for
  // the gain of window and FFT; the floor is measured from the same values, so their ratio is
  // unaffected.
  std::vector<float> window(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    window[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
  fftwf_complex* planIn = fftwf_alloc_complex(static_cast<std::size_t>(n));
  fftwf_complex* planOut = fftwf_alloc_complex(static_cast<std::size_t>(n));
  // Planned once, before the workers start: FFTW's planner is not thread-safe, while one finished
  // plan may be executed by many threads on their own arrays.
  const fftwf_plan fft = fftwf_plan_dft_1d(n, planIn, planOut, FFTW_FORWARD, FFTW_ESTIMATE);

  std::vector<Complex> base;  // baseband samples from baseFirst on
  std::int64_t baseFirst = 0;
  std::int64_t next = 0;  // the next frame to hand on
  std::mutex failure;
  bool ok = true;
  while (ok && next < layout.frames) {
    // Baseband for the frames of this batch, decimated piece by piece.
    const std::int64_t have = baseFirst + static_cast<std::int64_t>(base.size());
    const std::int64_t lastFrame = std::min(layout.frames - 1, (have + batchOut - n) / layout.hop);
    // Frame k covers baseband samples k * hop to k * hop + n - 1; for a last frame 10 with a hop
    // of 2400 and 4096 points the buffer must reach 28096.
    const std::int64_t want = lastFrame * layout.hop + n;
    const std::int64_t pieces = (want - have + pieceOut - 1) / pieceOut;
    // Resized before the workers start, because they write to separate ranges through its pointer
    // and a later growth would move the storage.
    base.resize(static_cast<std::size_t>(want - baseFirst));
    passes::parallelFor(static_cast<std::size_t>(pieces), threads, [&](std::size_t p) {
      const std::int64_t first = have + static_cast<std::int64_t>(p) * pieceOut;
      const std::int64_t count = std::min(pieceOut, want - first);
      // Reaches back by the filters' history, so that a piece comes out the same as if the whole
      // stream had been decimated at once. At the start of the recording there is less to read.
      const std::int64_t inFirst = std::max<std::int64_t>(0, first * factor - plan.history());
      const std::int64_t inEnd = (first + count - 1) * factor + 1;
      const std::int64_t inReal = std::min(inEnd, recording.frames);
      // Filled with zeros, so input positions past the recording's end read as silence.
      std::vector<float> in(static_cast<std::size_t>((inEnd - inFirst) * channels), 0.0F);
      std::string why;
      RecordingReader reader(recording);
      if (!reader.read(inFirst, inReal - inFirst, in.data(), why)) {
        const std::lock_guard lock(failure);
        // The first failure sets the reason and later ones leave it. The lock covers both `ok` and
        // `error`, as several pieces may fail at once.
        if (ok) error = why;
        ok = false;
        return;
      }
      decimate(plan, in.data(), inFirst, inEnd - inFirst, first, count,
               base.data() + (first - baseFirst));
    });
    // Nothing of a failed batch is handed on; frames of earlier batches have already gone to
    // `take`.
    if (!ok) break;
    // The frames, transformed in parallel, then handed on in order.
    const std::int64_t count = lastFrame - next + 1;
    std::vector<SpectrumFrame> frames(static_cast<std::size_t>(count));
    passes::parallelFor(static_cast<std::size_t>(count), threads, [&](std::size_t i) {
      SpectrumFrame& f = frames[i];
      f.index = next + static_cast<std::int64_t>(i);
      f.time = layout.timeOf(f.index);
      // One set for each worker thread, so no two transforms share arrays while they all share the
      // plan.
      thread_local FftArrays arrays;
      arrays.fit(n);
      fftwf_complex* in = arrays.in;
      fftwf_complex* out = arrays.out;
      const Complex* s = base.data() + (f.index * layout.hop - baseFirst);
      for (int k = 0; k < n; ++k) {
        in[k][0] = s[k].real() * window[static_cast<std::size_t>(k)];
        in[k][1] = s[k].imag() * window[static_cast<std::size_t>(k)];
      }
      fftwf_execute_dft(fft, in, out);
      f.power.resize(static_cast<std::size_t>(layout.bins()));
      for (int b = layout.lo; b <= layout.hi; ++b) {
        // The FFT puts negative frequencies in its upper half: with 4096 points, bin -3 is found
        // at 4093.
        const int k = (b + n) % n;
        f.power[static_cast<std::size_t>(b - layout.lo)] =
            out[k][0] * out[k][0] + out[k][1] * out[k][1];
      }
      noiseFloor(f.power, f.floor);
    });
    // The frames belong to this batch, so `take` must copy what it wants to keep beyond the call.
    for (const SpectrumFrame& f : frames) take(f);
    next = lastFrame + 1;
    // Keep only what later frames need.
    const std::int64_t keepFrom = next * layout.hop;
    if (keepFrom > baseFirst) {
      // After frame 10 in the example above, frame 11 starts at 26400, so the last 1696 samples
      // stay. With a hop longer than the FFT the next frame may start beyond the buffer; then all
      // of it goes and `baseFirst` moves up to its end.
      const std::int64_t drop =
          std::min<std::int64_t>(keepFrom - baseFirst, static_cast<std::int64_t>(base.size()));
      base.erase(base.begin(), base.begin() + drop);
      baseFirst += drop;
    }
  }
  // A failed read leaves the loop by `break` and also comes through here, so the plan and its
  // arrays are released either way.
  fftwf_destroy_plan(fft);
  fftwf_free(planIn);
  fftwf_free(planOut);
  return ok;
}

}  // namespace korvel::identify
