/*
 * Carries one run from the request to the written rows, picture and notes. Inputs are read and
 * checked first, so most failures come before any output. The window is then searched in chunks of
 * days: each chunk's result is filtered, drawn into the picture and written as rows, or held to
 * the end when sorted by signal. Objects are known by their index in one vector, which the search
 * state, the ends and the curves share, so its order must not change once the search starts. A
 * failed picture does not stop the rows; its reason is kept and returned after them.
 */
#include "passes/passes_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "geo/calendar.h"
#include "passes/inputs/earth_orientation_input.h"
#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/inputs/regular_files.h"
#include "passes/inputs/satcat.h"
#include "passes/inputs/time_text.h"
#include "passes/objects/transmitter.h"
#include "passes/output/progress_bar.h"
#include "passes/output/run_notes.h"
#include "passes/output/run_rows.h"
#include "passes/picture/doppler_plot.h"
#include "passes/picture/picture_files.h"
#include "passes/picture/plot_curves.h"
#include "passes/picture/plot_layout.h"
#include "passes/search/lane_search.h"
#include "passes/search/parallel_for.h"
#include "passes/search/parallel_search.h"
#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// Object-days searched before their crossings are written out: bounds the
// memory of long runs over large catalogues.
constexpr double OBJECT_DAYS_PER_CHUNK = 20000;

// Writes and flushes; the reason when the output cannot take it (a full
// disk).
Status written(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
  if (std::fflush(out) == 0 && !std::ferror(out)) return Done{};
  return Failure{std::string("cannot write the output: ") + std::strerror(errno)};
}

// Each object's size from the catalogue, by its number.
void applySizes(std::vector<TrackedObject>& objects, const SatelliteSizes& sizes) {
  for (TrackedObject& o : objects) {
    const std::optional<double> number = decimalNumber(o.catalog);
    // An object whose catalogue text is not a number, or is not in the table, keeps the cross
    // section it had.
    if (!number) continue;
    const auto found = sizes.crossSection.find(static_cast<long>(*number));
    if (found != sizes.crossSection.end()) o.radarCrossSection = found->second;
  }
}

// A signal equal to the minimum stays. The ends are left alone, so an object that gave up is still
// noted when its rows are dropped.
void dropWeak(SearchResult& result, double minimum) {
  std::erase_if(result.crossings, [&](const PassCrossing& c) { return c.signalDb < minimum; });
  std::erase_if(result.windows, [&](const IlluminationWindow& w) { return w.signalDb < minimum; });
}

// Appends in call order. Chunks are held in time order, and sortBySignal relies on that for its
// ties.
void hold(SearchResult& held, SearchResult&& part) {
  held.crossings.insert(held.crossings.end(), part.crossings.begin(), part.crossings.end());
  held.windows.insert(held.windows.end(), part.windows.begin(), part.windows.end());
  held.ends.insert(held.ends.end(), part.ends.begin(), part.ends.end());
}

// The strongest first; of equal signals the earlier.
void sortBySignal(SearchResult& r) {
  // The strict comparison leaves equal signals as they came, and the stable sort keeps that order.
  std::stable_sort(
      r.crossings.begin(), r.crossings.end(),
      [](const PassCrossing& a, const PassCrossing& b) { return a.signalDb > b.signalDb; });
  std::stable_sort(r.windows.begin(), r.windows.end(),
                   [](const IlluminationWindow& a, const IlluminationWindow& b) {
                     return a.signalDb > b.signalDb;
                   });
}

// The picture goes only over a regular file or where nothing is; checked
// before the run and again at the write.
Result<std::string> plotTargetOf(const std::string& plotFile) {
  const Result<std::string> target = writeTarget(plotFile);
  if (!target) return Failure{"cannot write '" + printable(plotFile) + "': " + target.message()};
  return target;
}

}  // namespace

Status runPasses(const PassesRequest& request, std::FILE* out, const NoteSink& note, int errFd) {
  const PropagatorChoice propagator = propagatorFromEnvironment();
  if (!propagator.error.empty()) return Failure{propagator.error};
  // Every file of the picture may be written, before any work.
  if (!request.plotFile.empty() && request.plotFile != "-") {
    // The file names depend on the number of parts, so the parts are counted here from a frame
    // that has just the times of the run.
    PlotFrame frame;
    frame.start = request.start;
    frame.end = request.start + request.days * SECONDS_PER_DAY;
    const std::size_t parts = plotParts(frame);
    for (std::size_t part = 0; part < parts; ++part)
      if (const auto target = plotTargetOf(pictureName(request.plotFile, part, parts)); !target)
        return Failure{target.message()};
  }
  const Result<std::shared_ptr<const EarthOrientation>> earth =
      earthOrientationFor(request.earthOrientationFile);
  if (!earth) return Failure{earth.message()};
  std::vector<std::string> names = request.elementFiles;
  if (names.empty() && !request.moonOnly) {
    const Result<std::vector<std::string>> found = defaultElementFiles(".");
    if (!found) return Failure{found.message()};
    names = *found;
  }
  // --sat MOON alone reads no element sets.
  Result<ElementFiles> read = request.moonOnly ? Result<ElementFiles>(ElementFiles{})
                                               : readElementFiles(names, note, request.threads);
  if (!read) return Failure{read.message()};
  ElementFiles& files = *read;

  const double end = request.start + request.days * SECONDS_PER_DAY;
  // The time handed to selectObjects is the middle of the window: for a run of 2 days, one day
  // after the start.
  Selection selection = request.moonOnly
                            ? Selection{}
                            : selectObjects(files.records, request.satellites, request.model,
                                            0.5 * (request.start + end), request.threads);
  // The sets read are not needed once the objects are made.
  releaseApart(std::move(files.records), request.threads);
  for (const std::string& n : selection.notes) note(n);
  // A --sat value that names nothing fails the run before it starts.
  if (!selection.unmatched.empty()) {
    // The last unmatched value becomes the failure itself and the others go out as notes: of
    // three, two are notes and the third is the reason returned.
    for (std::size_t i = 0; i + 1 < selection.unmatched.size(); ++i) note(selection.unmatched[i]);
    return Failure{selection.unmatched.back()};
  }
  std::vector<TrackedObject> objects = std::move(selection.objects);
  SearchSetup setup =
      makeSearchSetup(request.transmitter, request.observer, request.minimumElevation);
  setup.earth = *earth;
  setup.propagator = propagator.path;
  if (!request.satcatFile.empty()) {
    const SatelliteSizes sizes = readSatelliteCatalogue(request.satcatFile);
    if (!sizes.error.empty()) return Failure{sizes.error};
    applySizes(objects, sizes);
    setup.radarEquation = true;
  }
  // Added after the sizes, so the catalogue is not applied to it, and before the stream and the
  // search state, which are made from the full list.
  if (request.moon) objects.push_back(moonObject());

  const Transmitter& transmitter = request.transmitter;
  const RowKind kind = rowKindOf(transmitter, request.trackStep);
  OutputStream stream = outputStreamFor(
      request.format, objects,
      {request.observer, request.start, end, request.minimumElevation, request.observerLocator});
  stream.transmitter = transmitter.name;
  stream.observerName = request.observerName;
  stream.receiver = request.receiver;
  stream.utc = request.utc;
  if (request.utc) stream.clock = utcZone();
  stream.width = request.tableWidth;
  // With the picture on standard output the rows are not written.
  const bool rowsOut = request.plotFile != "-";
  // The stream must be filled in by now, since the opening text is made from it.
  if (rowsOut)
    if (Status w = written(out, rowsBeginText(kind, stream)); !w) return w;
  std::optional<DopplerPicture> plot;
  if (!request.plotFile.empty()) {
    PlotFrame frame =
        dopplerPlotFor(setup, request.observer, request.observerName, request.start, end);
    frame.observer = (request.observerName.empty() ? "" : printable(request.observerName) + " ") +
                     titleSiteText(stream.title);
    // The picture takes the clock of the rows, so both show the same time zone; stream.clock must
    // be set before this.
    frame.clock = stream.clock;
    frame.timeDown = request.timeDown;
    frame.oneFile = request.plotFile == "-";
    plot.emplace(std::move(frame));
  }
  // Set before the first curve: a part takes the passband from the frame when it is opened, and a
  // later change would not reach it.
  if (plot && hasAudio(request.receiver)) {
    const Receiver& rx = request.receiver;
    plot->setPassband({*dopplerOfAudio(rx, transmitter.frequencyHz, rx.passbandLowHz),
                       *dopplerOfAudio(rx, transmitter.frequencyHz, rx.passbandHighHz)});
  }
  WindowCurves curves;
  std::string plotFailure;
  // Called by the picture for each finished part. On false the callers below drop the picture, and
  // plotFailure keeps the reason until the rows are complete. It reads `plot`, so it may run only
  // while the picture exists.
  const auto sink = [&](std::size_t part, const PaletteImage& image) {
    const std::string name = pictureName(request.plotFile, part, plot->parts());
    std::string reason;
    if (name == "-") {
      std::string bytes;
      if (!palettePngBytes(image, bytes)) {
        reason = "cannot be encoded";
      } else if (Status w = written(out, bytes); !w) {
        plotFailure = w.message();
        return false;
      } else {
        return true;
      }
    } else {
      // Looked up again at each write, since the file system may have changed during a long
      // search.
      const Result<std::string> target = plotTargetOf(name);
      if (!target) {
        plotFailure = target.message();
        return false;
      }
      if (writePalettePng(image, *target, &reason)) return true;
    }
    plotFailure = "cannot write '" + printable(name) + "': " + reason;
    return false;
  };
  // Sorted by signal, the rows wait for the end of the run.
  SearchResult held;
  // A fitted table gives each day's date once, on a line of its own.
  DateLines dateLines;
  // A block of rows (some 50 kB) goes out as it is, not copied, unless
  // date lines are added to it.
  const auto writeRows = [&](const std::string& block) {
    if (stream.width > 0 && stream.format == OutputFormat::Table)
      return written(out, dateLines(block));
    return written(out, block);
  };

  // At least 1, so that an empty list does not divide by zero below.
  const std::size_t count = std::max<std::size_t>(objects.size(), 1);
  // 5000 objects give chunks of 4 days, and 50000 would give 0.4, raised to 1. A run of 10 days
  // with 5000 objects then takes ceil(2.5) = 3 chunks, the last one 2 days long.
  const double chunkDays = std::max(1.0, OBJECT_DAYS_PER_CHUNK / static_cast<double>(count));
  const auto chunks = static_cast<std::size_t>(std::ceil(request.days / chunkDays));
  // Made once and passed to each chunk's search, so what it holds carries over from one chunk to
  // the next.
  SearchState state = searchStateFor(objects.size(), request.start);
  std::size_t rows = 0;
  SearchProgress progress;
  ProgressBar bar = progressBarOn(errFd);
  auto draw = [&] {
    // One counter runs through all the chunks, so it is divided by their number: with 3 chunks, a
    // count of 3000 shows as 1000 objects.
    showProgress(bar, progress.objectsDone / std::max<std::size_t>(chunks, 1), objects.size(),
                 progress.crossingsFound);
  };

  for (std::size_t chunk = 0; chunk < chunks && !objects.empty(); ++chunk) {
    // Worked out from the chunk's number rather than added up, so rounding does not build up. The
    // last chunk takes `end` itself and leaves no sliver unsearched.
    const double from = request.start + static_cast<double>(chunk) * chunkDays * SECONDS_PER_DAY;
    const double to = chunk + 1 == chunks ? end : std::min(end, from + chunkDays * SECONDS_PER_DAY);
    SearchResult result =
        searchObjects(objects, state, setup, from, to, end, request.threads, progress, draw);
    // Before the drawing and the rows, so that both leave out the same weak signals.
    if (request.minimumSignal) dropWeak(result, *request.minimumSignal);
    // Drawn before the result is held or sorted: drawSearched steps through it in time order.
    if (plot) {
      if (!drawSearched(*plot, curves, result, objects, setup, request.threads, from, to, sink))
        plot.reset();
    }
    if (request.sortBySignal) {
      hold(held, std::move(result));
      // Rows and end notes wait as well. In the last chunk `result` takes over all that was held,
      // and the code below writes it as one part.
      if (chunk + 1 < chunks) continue;
      sortBySignal(held);
      result = std::move(held);
    }
    // The bar is taken away while rows and notes go out, as they may share its terminal, and comes
    // back only if it was there.
    const bool barWasShown = bar.shown;
    hideProgress(bar);
    Status output = Done{};
    // `rows` is the count before this part. A block that cannot be written leaves its reason in
    // `output` and returns false to stop the writer. Without rows `output` stays Done, and the
    // count still goes on.
    const PartRows part =
        writePartRows(kind, stream, result, objects, setup, request.trackStep.value_or(1), rows,
                      request.threads, [&](const std::string& block) {
                        if (rowsOut) output = writeRows(block);
                        return output.ok();
                      });
    if (!part.written) return output;
    rows += part.count;
    // After the rows of the part, and while `objects` is still whole, as the end holds just an
    // index into it.
    for (const ObjectEnd& e : result.ends) note(endNote(objects[e.object], e));
    if (barWasShown) draw();
    releaseApart(std::move(result.crossings), request.threads);
    releaseApart(std::move(result.windows), request.threads);
  }
  hideProgress(bar);

  if (rowsOut)
    if (Status w = written(out, rowsEndText(kind, stream, rows)); !w) return w;
  if (plot) curves.add(*plot, {}, objects, setup, request.threads, end);
  // `end` finishes all the parts left. With no objects the loop above never ran, and the parts are
  // still opened here and handed on without curves.
  if (plot && !plot->finishUpTo(end, sink)) plot.reset();
  // Returned only now, so a picture that failed midway still leaves complete rows behind.
  if (!plotFailure.empty()) return Failure{plotFailure};
  if (plot && plot->parts() > 1) note(splitNote(*plot, request.plotFile));
  if (const std::string stale = staleNote(objects, request.start, end); !stale.empty()) note(stale);
  if (const std::string outside = outsideTableNotice(**earth, request.start, end); !outside.empty())
    note(outside);
  if (files.skipped > 0)
    note(std::to_string(files.skipped) + (files.skipped == 1 ? " element set" : " element sets") +
         " skipped (see the warnings above)");
  releaseApart(std::move(objects), request.threads);
  return Done{};
}

}  // namespace korvel::passes
