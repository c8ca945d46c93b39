#include "passes/output/window_formats.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "geo/calendar.h"
#include "passes/inputs/time_text.h"
#include "passes/output/format_frame.h"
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

const TableColumns& columnsOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? WITH_AUDIO : COLUMNS;
}

// The local time of day of a moment, with "+1d" when it falls on a later
// local date than `since`.
std::string timeOfDayText(double t, double since, const LocalZone& zone) {
  const LocalTableTime here = localTableTime(t, zone);
  const LocalTableTime first = localTableTime(since, zone);
  const auto dayOf = [](const std::string& dateTime) {
    CivilDate d;
    std::sscanf(dateTime.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return daysFromCivil(d);
  };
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

std::string tableRow(const OutputStream& s, const WindowRow& r) {
  return tableLine(
      s, columnsOf(s),
      {rowTimeText(s, r.start), timeOfDayText(r.peak, r.start, s.clock),
       timeOfDayText(r.end, r.start, s.clock)},
      r.catalog, r.name,
      {azimuthText(r.transmitterLook.azimuth), fixed(r.transmitterLook.elevation, 2),
       fixed(r.transmitterLook.range, 1), azimuthText(r.observerLook.azimuth),
       fixed(r.observerLook.elevation, 2), fixed(r.observerLook.range, 1), fixed(r.signalDb, 1),
       std::to_string(r.dopplerStartHz), std::to_string(r.dopplerPeakHz),
       std::to_string(r.dopplerEndHz),
       r.audioPeakHz ? std::to_string(*r.audioPeakHz) : megahertzText(r.rxFrequencyPeakHz)});
}

std::vector<std::string> values(const OutputStream&, const WindowRow& r, QuoteText quote) {
  return {quote(utcText(r.start)),
          quote(utcText(r.peak)),
          quote(utcText(r.end)),
          quote(r.catalog),
          quote(r.name),
          quote(r.transmitter),
          azimuthText(r.transmitterLook.azimuth),
          fixed(r.transmitterLook.elevation, 2),
          fixed(r.transmitterLook.range, 1),
          azimuthText(r.observerLook.azimuth),
          fixed(r.observerLook.elevation, 2),
          fixed(r.observerLook.range, 1),
          fixed(r.signalDb, 1),
          std::to_string(r.dopplerStartHz),
          std::to_string(r.dopplerPeakHz),
          std::to_string(r.dopplerEndHz),
          std::to_string(r.rxFrequencyPeakHz),
          quote(r.model),
          r.litSeconds ? fixed(*r.litSeconds, 1) : "",
          optionalText(r.audioStartHz),
          optionalText(r.audioPeakHz),
          optionalText(r.audioEndHz),
          flagText(r.audible),
          r.delaySeconds ? fixed(*r.delaySeconds, 6) : ""};
}

constexpr RowFormat<WindowRow> FORMAT{CSV_HEADER, "No illumination windows.\n", tableHeader,
                                      tableRow, values};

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
  row.rxFrequencyPeakHz = std::llround(transmitter.frequencyHz) + window.dopplerPeakHz;
  row.model = modelName(object.model);
  row.litSeconds = window.litSeconds;
  row.audioStartHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerStartHz);
  row.audioPeakHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerPeakHz);
  row.audioEndHz = audioOf(receiver, transmitter.frequencyHz, window.dopplerEndHz);
  if (row.audioPeakHz) row.audible = audible(receiver, static_cast<double>(*row.audioPeakHz));
  if (isMoon(object))
    row.delaySeconds = (window.fromTransmitter.range + window.fromObserver.range) / SPEED_OF_LIGHT;
  return row;
}

std::string windowsBeginText(const OutputStream& s) { return frameBeginText(s, FORMAT); }

std::string windowRowText(const OutputStream& s, const WindowRow& row, std::size_t index) {
  return frameRowText(s, FORMAT, row, index);
}

std::string windowsEndText(const OutputStream& s, std::size_t rows) {
  return frameEndText(s, FORMAT, rows);
}

}  // namespace korvel::passes
