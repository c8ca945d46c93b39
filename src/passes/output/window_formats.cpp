/*
 * Turns illumination windows into CSV, JSON or table text. windowRowOf gathers what is printed
 * about a window into a WindowRow, and appendWindowRowText adds that row to a string, going
 * through a table line writer or, for CSV and JSON, one field writer. Both writers take their
 * cells in sequence, so the order of the calls is the order of the columns. A complete output is
 * the begin text, the rows numbered from 0, and the end text with their total.
 */
#include "passes/output/window_formats.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "geo/calendar.h"
#include "passes/inputs/time_text.h"
#include "passes/output/format_frame.h"
#include "passes/output/row_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

constexpr std::string_view CSV_HEADER =
    "start_utc,peak_utc,end_utc,catalog,name,transmitter,peak_tx_az,peak_tx_el,peak_tx_range_km,"
    "peak_obs_az,peak_obs_el,peak_obs_range_km,peak_signal_db,doppler_start_hz,doppler_peak_hz,"
    "doppler_end_hz,rx_freq_peak_hz,model,lit_s,audio_start_hz,audio_peak_hz,audio_end_hz,audible,"
    "delay_s\n";

constexpr std::size_t TIME_WIDTHS[] = {
    27,  // date, time and zone
    13,  // "23:59:59.9+1d"
    13,
};

// The numeric columns after the name, each right-aligned.
constexpr NumberColumn NUMBER_COLUMNS[] = {
    {"Tx az", "deg", 6},         {"Tx el", "deg", 5},         {"Tx km", "km", 8},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 8},
    {"Signal", "dB", 6, true},   {"Doppler", "start", 7},     {"Doppler", "peak", 7, true},
    {"Doppler", "end", 7},       {"Tune to", "MHz", 10},
};
constexpr std::string_view TIME_NAMES[] = {"Start", "Peak", "End"};
constexpr TableColumns COLUMNS{TIME_WIDTHS, NUMBER_COLUMNS, TIME_NAMES};
// With a dial: the tone at the peak instead of the frequency to tune to.
constexpr NumberColumn AUDIO_COLUMNS[] = {
    {"Tx az", "deg", 6},         {"Tx el", "deg", 5},         {"Tx km", "km", 8},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 8},
    {"Signal", "dB", 6, true},   {"Doppler", "start", 7},     {"Doppler", "peak", 7, true},
    {"Doppler", "end", 7},       {"Audio", "Hz", 7, true},
};
constexpr TableColumns WITH_AUDIO{TIME_WIDTHS, AUDIO_COLUMNS, TIME_NAMES};

// Used for the header and for the rows, so that both get the same widths from one stream.
const TableColumns& columnsOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? WITH_AUDIO : COLUMNS;
}

// The local time of day of a moment, with "+1d" when it falls on a later
// local date than `since`.
std::string timeOfDayText(double t, double since, const LocalZone& zone) {
  // Both moments are turned into local time first, so the day count follows the local calendar and
  // not spans of 24 hours: 23:58 to 00:03 is already a day later.
  const LocalTableTime here = localTableTime(t, zone);
  const LocalTableTime first = localTableTime(since, zone);
  // Dates become day numbers before they are subtracted, which carries the count over month and
  // year ends: January 31 to February 1 gives 1.
  const auto dayOf = [](const std::string& dateTime) {
    CivilDate d;
    std::sscanf(dateTime.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return daysFromCivil(d);
  };
  // The date takes ten characters and a blank follows it, so the time of day begins at index 11. A
  // peak at 00:03:00.0 on the date after the start reads "00:03:00.0+1d".
  std::string text = here.dateTime.substr(11);
  const std::int64_t later = dayOf(here.dateTime) - dayOf(first.dateTime);
  if (later > 0) text += "+" + std::to_string(later) + "d";
  return text;
}

std::string tableHeader(const OutputStream& s) {
  char cut[48];
  std::snprintf(cut, sizeof cut, "%.1f", s.title.minimumElevation);
  const std::string who = s.observerName.empty() ? "" : printable(s.observerName) + ", ";
  return tableHeaderText(s, columnsOf(s),
                         "Illumination windows of " + printable(s.transmitter) + " seen from " +
                             who + titleSiteText(s.title) + " (your elevation above " + cut +
                             " deg)\n",
                         {"Start", "Peak", "End"});
}

// The cells after the names must fill the eleven number columns from left to right: three for each
// look, one for the signal, three for the Doppler shifts and one for the tone or frequency.
void appendTableRow(std::string& out, const OutputStream& s, const WindowRow& r) {
  TableLineWriter line(out, s, columnsOf(s));
  line.rowTime(r.start);
  line.time(timeOfDayText(r.peak, r.start, s.clock));
  line.time(timeOfDayText(r.end, r.start, s.clock));
  line.names(r.catalog, r.name);
  line.look(r.transmitterLook);
  line.look(r.observerLook);
  line.fixed(r.signalDb, 1);
  line.integer(r.dopplerStartHz);
  line.integer(r.dopplerPeakHz);
  line.integer(r.dopplerEndHz);
  // The row decides here, while the heading was chosen from the stream's receiver; the two agree
  // when windowRowOf was given that same receiver. Only the tone at the peak fits the table, and
  // the start and end tones appear in CSV and JSON.
  if (r.audioPeakHz) {
    line.integer(*r.audioPeakHz);
  } else {
    // Six decimals of a megahertz keep the single hertz: 100,001,234 Hz prints as 100.001234.
    line.fixed(static_cast<double>(r.rxFrequencyPeakHz) / 1e6, 6);
  }
  line.finish();
}

// The values in the order of the CSV header; an empty one does not apply.
void appendValues(std::string& out, const OutputStream& s, const WindowRow& r, std::size_t index) {
  // The writer is given the header, so the calls below must keep to its order. Each look stands
  // for three of its columns: azimuth, elevation and range.
  FieldWriter v(out, s.format, CSV_HEADER, index);
  v.utc(r.start);
  v.utc(r.peak);
  v.utc(r.end);
  v.text(r.catalog);
  v.text(r.name);
  v.text(r.transmitter);
  v.look(r.transmitterLook);
  v.look(r.observerLook);
  v.fixed(r.signalDb, 1);
  v.integer(r.dopplerStartHz);
  v.integer(r.dopplerPeakHz);
  v.integer(r.dopplerEndHz);
  v.integer(r.rxFrequencyPeakHz);
  v.text(r.model);
  // These values are passed as ready text rather than as numbers, so that an absent one can go
  // through as an empty string.
  v.number(r.litSeconds ? fixed(*r.litSeconds, 1) : "");
  v.number(optionalText(r.audioStartHz));
  v.number(optionalText(r.audioPeakHz));
  v.number(optionalText(r.audioEndHz));
  v.number(flagText(r.audible));
  v.number(r.delaySeconds ? fixed(*r.delaySeconds, 6) : "");
  v.finish();
}

constexpr std::string_view NO_ROWS = "No illumination windows.\n";

}  // namespace

WindowRow windowRowOf(const IlluminationWindow& window, const TrackedObject& object,
                      const Transmitter& transmitter, const Receiver& receiver) {
  WindowRow row;
  row.start = window.start;
  row.peak = window.peak;
  row.end = window.end;
  // Names come from files: nothing in them may act on a terminal.
  row.catalog = printable(object.catalog);
  row.name = printable(object.name);
  row.transmitter = printable(transmitter.name);
  row.transmitterLook = window.fromTransmitter;
  row.observerLook = window.fromObserver;
  row.signalDb = window.signalDb;
  row.dopplerStartHz = window.dopplerStartHz;
  row.dopplerPeakHz = window.dopplerPeakHz;
  row.dopplerEndHz = window.dopplerEndHz;
  // Rounding the carrier first keeps the sum in whole hertz, so taking the printed peak shift from
  // it gives the same carrier for each window.
  row.rxFrequencyPeakHz = std::llround(transmitter.frequencyHz) + window.dopplerPeakHz;
  // The row holds the model name by pointer, unlike the names above, which it owns; the text must
  // outlive the row.
  row.model = modelName(object.model);
  row.litSeconds = window.litSeconds;
  row.audioStartHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerStartHz);
  row.audioPeakHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerPeakHz);
  row.audioEndHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerEndHz);
  // The peak alone decides: a window whose tone is out of hearing at its start or end can still
  // count as audible. Without a tone the flag stays empty.
  if (row.audioPeakHz) row.audible = audible(receiver, static_cast<double>(*row.audioPeakHz));
  // The ranges are those at the peak, so the delay holds for that moment and not for the whole
  // window.
  if (isMoon(object))
    row.delaySeconds = (window.fromTransmitter.range + window.fromObserver.range) / SPEED_OF_LIGHT;
  return row;
}

std::string windowsBeginText(const OutputStream& s) {
  return frameBeginText(s, CSV_HEADER, tableHeader);
}

std::string windowRowText(const OutputStream& s, const WindowRow& row, std::size_t index) {
  std::string out;
  appendWindowRowText(out, s, row, index);
  return out;
}

// Appending lets a block of rows share one string whose room was reserved beforehand. The index
// matters to CSV and JSON only; a table row ignores it.
void appendWindowRowText(std::string& out, const OutputStream& s, const WindowRow& row,
                         std::size_t index) {
  if (s.format == OutputFormat::Table) {
    appendTableRow(out, s, row);
  } else {
    appendValues(out, s, row, index);
  }
}

std::string windowsEndText(const OutputStream& s, std::size_t rows) {
  return frameEndText(s, rows, NO_ROWS);
}

}  // namespace korvel::passes
