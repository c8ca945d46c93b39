/*
 * Turns the points of a Doppler track into CSV, JSON or table text. trackRowOf first flattens a
 * point, its object, the transmitter and the receiver into a TrackRow, and trackRowText then
 * passes that row to the shared frame code together with FORMAT, which ties the CSV header and the
 * empty-result message to the header, row and value functions here. One output is the begin text,
 * the rows and the end text, in that order. Nothing is kept between calls, so the caller supplies
 * each row's index and the final count.
 */
#include "passes/output/track_formats.h"

#include <cmath>
#include <vector>

#include "passes/inputs/time_text.h"
#include "passes/output/format_frame.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

constexpr std::string_view CSV_HEADER =
    "utc,catalog,name,transmitter,doppler_hz,rx_freq_hz,signal_db,obs_az,obs_el,lit,audio_hz,"
    "audible,"
    "delay_s\n";
constexpr std::size_t TIME_WIDTHS[] = {27};  // date, time and zone

constexpr NumberColumn NUMBER_COLUMNS[] = {
    {"Doppler", "Hz", 7, true},  {"Tune to", "MHz", 10},      {"Signal", "dB", 6, true},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true},
};
constexpr TableColumns COLUMNS{TIME_WIDTHS, NUMBER_COLUMNS};
// With a dial: the tone instead of the frequency to tune to.
constexpr NumberColumn AUDIO_COLUMNS[] = {
    {"Doppler", "Hz", 7, true},  {"Audio", "Hz", 7, true},    {"Signal", "dB", 6, true},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true},
};
constexpr TableColumns WITH_AUDIO{TIME_WIDTHS, AUDIO_COLUMNS};

// The header goes by the stream's receiver, but the cell in tableRow goes by the row's own
// audioHz. A row therefore has to be made with the stream's receiver, or megahertz could land
// under the Audio heading.
const TableColumns& columnsOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? WITH_AUDIO : COLUMNS;
}

std::string tableHeader(const OutputStream& s) {
  const std::string who = s.observerName.empty() ? "" : printable(s.observerName) + ", ";
  return tableHeaderText(s, columnsOf(s),
                         "Doppler track of " + printable(s.transmitter) + " seen from " + who +
                             titleSiteText(s.title) + "\n",
                         {s.utc ? "UTC" : "Local time"});
}

std::string tableRow(const OutputStream& s, const TrackRow& r) {
  return tableLine(
      s, columnsOf(s), {rowTimeText(s, r.time)}, r.catalog, r.name,
      {std::to_string(r.dopplerHz),
       r.audioHz ? std::to_string(*r.audioHz) : megahertzText(r.rxFrequencyHz),
       fixed(r.signalDb, 1), azimuthText(r.observer.azimuth), fixed(r.observer.elevation, 2)});
}

// The thirteen values stand in the order of the thirteen names in CSV_HEADER, so a new column goes
// into both at the same place.
std::vector<std::string> values(const OutputStream&, const TrackRow& r, QuoteText quote) {
  return {quote(utcText(r.time)),
          quote(r.catalog),
          quote(r.name),
          quote(r.transmitter),
          std::to_string(r.dopplerHz),
          std::to_string(r.rxFrequencyHz),
          fixed(r.signalDb, 1),
          azimuthText(r.observer.azimuth),
          fixed(r.observer.elevation, 2),
          flagText(r.lit),
          optionalText(r.audioHz),
          flagText(r.audible),
          r.delaySeconds ? fixed(*r.delaySeconds, 6) : ""};
}

constexpr RowFormat<TrackRow> FORMAT{CSV_HEADER, "No moments in the beam.\n", tableHeader, tableRow,
                                     values};

}  // namespace

TrackRow trackRowOf(const TrackPoint& point, const TrackedObject& object,
                    const Transmitter& transmitter, const Receiver& receiver) {
  TrackRow row;
  row.time = point.time;
  row.catalog = printable(object.catalog);
  row.name = printable(object.name);
  row.transmitter = printable(transmitter.name);
  row.dopplerHz = point.moment.dopplerHz;
  // The carrier is rounded to whole hertz before the shift is added: 100,000,000.4 Hz with a shift
  // of -1200 gives 99,998,800.
  row.rxFrequencyHz = std::llround(transmitter.frequencyHz) + point.moment.dopplerHz;
  row.signalDb = point.moment.signalDb;
  row.observer = point.moment.fromObserver;
  row.lit = point.moment.lit;
  row.audioHz = audioOf(receiver, transmitter.frequencyHz, point.moment.dopplerHz);
  if (row.audioHz) row.audible = audible(receiver, static_cast<double>(*row.audioHz));
  // The delay covers both legs, transmitter to Moon and Moon to observer: 384,400 km each way
  // gives about 2.564441 s. For other objects it stays empty.
  if (isMoon(object))
    row.delaySeconds =
        (point.moment.fromTransmitter.range + point.moment.fromObserver.range) / SPEED_OF_LIGHT;
  return row;
}

std::string trackBeginText(const OutputStream& s) { return frameBeginText(s, FORMAT); }

std::string trackRowText(const OutputStream& s, const TrackRow& r, std::size_t index) {
  return frameRowText(s, FORMAT, r, index);
}

std::string trackEndText(const OutputStream& s, std::size_t rows) {
  return frameEndText(s, FORMAT, rows);
}

}  // namespace korvel::passes
