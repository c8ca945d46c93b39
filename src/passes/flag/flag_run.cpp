/*
 * Predicts echoes over the time span of an event log and writes the log back with three columns
 * naming the best fit for its events. The log is read first, because its earliest and latest
 * events set both the time the objects are selected for and the span searched. The search yields
 * windows and crossings that refer to objects by index, and an event is tested against those near
 * it in time. The output is built whole in memory before anything is written, so a failure in
 * reading leaves the output untouched.
 */
#include "passes/flag/flag_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/output/output_formats.h"
#include "passes/search/lane_search.h"
#include "passes/search/parallel_search.h"

namespace korvel::passes {

namespace {

// Events are matched against the echoes of this margin around the log.
constexpr double MARGIN = 120;  // seconds

struct Match {
  std::size_t object = 0;
  long dopplerHz = 0;
  double score = std::numeric_limits<double>::infinity();  // lower is better
};

// The object's echo at the event, if it is lit then (within the time
// tolerance) and its Doppler agrees with the event's.
std::optional<Match> echoAt(const TrackedObject& object, std::size_t index,
                            const SearchSetup& setup, const EventLine& event, const EventLog& log,
                            const FlagRequest& r, double from, double to) {
  // An event may lie outside the window by up to the tolerance; its echo is then computed at the
  // nearer edge. For a window of 100 to 130 s, an event at 130.6 is judged at 130.
  const double t = std::clamp(event.time, from, to);
  const ObjectState s = objectStateAt(object, t);
  if (s.status != StateStatus::Ok) return std::nullopt;
  const BeamMoment m = beamMoment(setup, object, s.state, t);
  if (setup.transmitter.steps &&
      !litNear(*setup.transmitter.steps, m.fromTransmitter.azimuth, t, r.timeTolerance))
    return std::nullopt;
  // Without a value in the log the score is the negated signal, so the strongest echo wins. With
  // one, the distance in Hz replaces it below. The two scales never meet, as an event either has a
  // value or has none.
  Match match{index, m.dopplerHz, -m.signalDb};
  if (event.value) {
    const double heard =
        eventDoppler(log.kind, *event.value, setup.transmitter.frequencyHz, r.passes.receiver);
    const double off = std::fabs(heard - static_cast<double>(m.dopplerHz));
    // A difference equal to the tolerance still passes. For 1200 Hz heard and 1130 Hz predicted
    // the score is 70, within the default 100.
    if (off > r.dopplerTolerance) return std::nullopt;
    match.score = off;
  }
  return match;
}

}  // namespace

Status runFlag(const FlagRequest& r, std::FILE* out, const NoteSink& note) {
  const PropagatorChoice propagator = propagatorFromEnvironment();
  if (!propagator.error.empty()) return Failure{propagator.error};
  const EventLog log = readEventLog(r.eventsFile, r.columns);
  if (!log.error.empty()) return Failure{log.error};
  // With no events the range stays inverted, infinity to minus infinity, and first <= last is
  // false: no element file is read and nothing is searched, but the log is still written back.
  double first = std::numeric_limits<double>::infinity(), last = -first;
  for (const EventLine& e : log.lines)
    if (e.isEvent) first = std::min(first, e.time), last = std::max(last, e.time);

  std::vector<TrackedObject> objects;
  const PassesRequest& p = r.passes;
  if (!p.moonOnly && first <= last) {
    std::vector<std::string> names = p.elementFiles;
    if (names.empty()) {
      const Result<std::vector<std::string>> found = defaultElementFiles(".");
      if (!found) return Failure{found.message()};
      names = *found;
    }
    const Result<ElementFiles> files = readElementFiles(names, note, p.threads);
    if (!files) return Failure{files.message()};
    Selection selection =
        selectObjects(files->records, p.satellites, p.model, 0.5 * (first + last), p.threads);
    for (const std::string& n : selection.notes) note(n);
    objects = std::move(selection.objects);
  }
  // Matches hold indices into this vector, so its order must not change once the search has run.
  if (p.moon) objects.push_back(moonObject());

  SearchSetup setup = makeSearchSetup(p.transmitter, p.observer, p.minimumElevation);
  setup.propagator = propagator.path;
  SearchResult result;
  if (first <= last && !objects.empty()) {
    SearchState state = searchStateFor(objects.size(), first - MARGIN);
    SearchProgress progress;
    // The margin lets a window that opened before the first event be found: events from 1000 to
    // 4600 s are searched from 880 to 4720.
    result = searchObjects(objects, state, setup, first - MARGIN, last + MARGIN, last + MARGIN,
                           p.threads, progress, [] {});
  }

  std::string text;
  bool header = true;
  for (const EventLine& e : log.lines) {
    text += e.text;
    if (header && !e.isEvent && !e.text.empty() && e.text[0] != '#') {
      text += ",korvel_source,korvel_name,korvel_doppler_hz";
      header = false;
    } else if (e.isEvent) {
      std::optional<Match> best;
      const auto consider = [&](std::size_t object, double from, double to) {
        if (e.time < from - r.timeTolerance || e.time > to + r.timeTolerance) return;
        const auto m = echoAt(objects[object], object, setup, e, log, r, from, to);
        // The comparison is strict, so on a tie the first one considered stays, and windows are
        // considered before crossings.
        if (m && (!best || m->score < best->score)) best = m;
      };
      for (const IlluminationWindow& w : result.windows) consider(w.object, w.start, w.end);
      for (const PassCrossing& c : result.crossings) consider(c.object, c.time, c.time);
      if (best) {
        const TrackedObject& o = objects[best->object];
        text += "," + csvField(o.catalog) + "," + csvField(o.name) + "," +
                std::to_string(best->dopplerHz);
      } else {
        // Three empty fields, so that an unmatched event has as many columns added as a matched
        // one.
        text += ",,,";
      }
    }
    // The last line gets a line end too, even where the log had none.
    text += log.newline;
  }
  std::fwrite(text.data(), 1, text.size(), out);
  // The result of fwrite is not looked at: ferror reports a short write, and fflush brings out
  // errors on bytes still in the buffer.
  if (std::fflush(out) != 0 || std::ferror(out))
    return Failure{std::string("cannot write the output: ") + std::strerror(errno)};
  return Done{};
}

}  // namespace korvel::passes
