/*
 * Turns illumination windows into text as an aligned table, CSV or a JSON array. windowRowOf
 * flattens a window, its object and the transmitter into a WindowRow, which windowRowText then
 * writes in the format of the OutputStream. The output is windowsBeginText, the rows with indexes
 * counted from 0, then windowsEndText with the number of rows; the JSON brackets and commas depend
 * on that order and those numbers. The table shows local times and marks a change of date, while
 * CSV and JSON share values() and give UTC.
 */
#include "passes/window_formats.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "passes/calendar.h"
#include "passes/printable_text.h"
#include "passes/time_text.h"

namespace korvel::passes {

namespace {

// One list serves two formats: CSV prints it as it is, and jsonRow cuts its keys from it. A column
// added here needs its value at the same place in values(), or the later keys name the wrong
// values.
constexpr std::string_view CSV_HEADER =
    "start_utc,peak_utc,end_utc,catalog,name,transmitter,peak_tx_az,peak_tx_el,peak_tx_range_km,"
    "peak_obs_az,peak_obs_el,peak_obs_range_km,peak_signal_db,doppler_start_hz,doppler_peak_hz,"
    "doppler_end_hz,rx_freq_peak_hz,model\n";

constexpr std::size_t START_WIDTH = 27;  // date, time and zone
constexpr std::size_t TIME_WIDTH = 13;   // "23:59:59.9+1d"
constexpr const char* GAP = "  ";

struct Column {
  std::string_view heading;
  std::string_view unit;
  std::size_t width;
};

// The numeric columns after the name, each right-aligned.
constexpr Column NUMBER_COLUMNS[] = {
    {"Tx az", "deg", 6},   {"Tx el", "deg", 5},     {"Tx km", "km", 8},
    {"Your az", "deg", 7}, {"Your el", "deg", 7},   {"Your km", "km", 8},
    {"Signal", "dB", 6},   {"Doppler", "start", 7}, {"Doppler", "peak", 7},
    {"Doppler", "end", 7}, {"Tune to", "MHz", 10},
};

// Headings, units and rows all pass through here, which keeps them aligned. `times` must hold
// three texts, and `numbers` no more than NUMBER_COLUMNS has entries, since both are indexed
// without a check.
std::string tableLine(const OutputStream& s, const std::vector<std::string>& times,
                      std::string_view catalog, std::string_view name,
                      const std::vector<std::string>& numbers) {
  std::string line = padded(times[0], START_WIDTH, false);
  line += GAP + padded(times[1], TIME_WIDTH, false);
  line += GAP + padded(times[2], TIME_WIDTH, false);
  line += GAP + padded(catalog, s.catalogWidth, true);
  line += GAP + padded(name, s.nameWidth, false);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    line += GAP + padded(numbers[i], NUMBER_COLUMNS[i].width, true);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// The local time of day of a moment, with "+1d" when it falls on a later
// local date than `since`.
std::string timeOfDayText(double t, double since, const LocalZone& zone) {
  const LocalTableTime here = localTableTime(t, zone);
  const LocalTableTime first = localTableTime(since, zone);
  const auto dayOf = [](const std::string& dateTime) {
    // Reading stops after the day, so the time of day that follows in the text plays no part.
    CivilDate d;
    std::sscanf(dateTime.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return daysFromCivil(d);
  };
  // The date and its blank, "2008-09-20 ", take 11 characters; the time of day starts after them.
  std::string text = here.dateTime.substr(11);
  // Subtracting day numbers rather than days of the month keeps the count right over a month's
  // end: 2008-09-30 to 2008-10-01 is 1.
  const std::int64_t later = dayOf(here.dateTime) - dayOf(first.dateTime);
  // A window starting at 23:58 with its peak at 00:03:10.0 the next day shows "00:03:10.0+1d". The
  // same date, or an earlier one, gets no mark.
  if (later > 0) text += "+" + std::to_string(later) + "d";
  return text;
}

std::string tableHeader(const OutputStream& s) {
  char cut[48];
  std::snprintf(cut, sizeof cut, "%.1f", s.title.minimumElevation);
  const std::string who =
      s.observerName.empty() ? "" : printable(s.observerName) + ", ";
  std::string text = "Illumination windows of " + printable(s.transmitter) + " seen from " +
                     who + siteText(s.title.observer) + " (your elevation above " + cut +
                     " deg)\n";
  // The text begins with "from", so the trimming of blanks below stops before the string is empty.
  std::string window =
      "from " + tableTimeText(s.title.start, s.zone) + " to " + tableTimeText(s.title.end, s.zone);
  while (window.back() == ' ') window.pop_back();
  text += window + "\n\n";
  std::vector<std::string> headings, units;
  for (const Column& c : NUMBER_COLUMNS) {
    headings.emplace_back(c.heading);
    units.emplace_back(c.unit);
  }
  text += tableLine(s, {"Start", "Peak", "End"}, "Catalog", "Name", headings);
  // Empty texts are padded like any other, so the units stand under their headings. For the three
  // Doppler columns this line tells start, peak and end apart instead of giving a unit.
  text += tableLine(s, {"", "", ""}, "", "", units);
  return text;
}

std::string tableRow(const OutputStream& s, const WindowRow& r) {
  char rx[32];
  std::snprintf(rx, sizeof rx, "%.6f", static_cast<double>(r.rxFrequencyPeakHz) / 1e6);
  // Only the start carries a date and zone; peak and end are given relative to it. The numbers
  // must follow the order of NUMBER_COLUMNS.
  return tableLine(
      s,
      {tableTimeText(r.start, s.zone), timeOfDayText(r.peak, r.start, s.zone),
       timeOfDayText(r.end, r.start, s.zone)},
      printable(r.catalog), printable(r.name),
      {azimuthText(r.transmitterLook.azimuth), fixed(r.transmitterLook.elevation, 2),
       fixed(r.transmitterLook.range, 1), azimuthText(r.observerLook.azimuth),
       fixed(r.observerLook.elevation, 2), fixed(r.observerLook.range, 1), fixed(r.signalDb, 1),
       std::to_string(r.dopplerStartHz), std::to_string(r.dopplerPeakHz),
       std::to_string(r.dopplerEndHz), rx});
}

// The values of a row, in the order of the CSV header; texts are quoted
// for JSON when `json`.
std::vector<std::string> values(const WindowRow& r, bool json) {
  const auto text = [json](const std::string& t) { return json ? jsonString(t) : csvField(t); };
  return {text(utcText(r.start)),
          text(utcText(r.peak)),
          text(utcText(r.end)),
          text(r.catalog),
          text(r.name),
          text(r.transmitter),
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
          text(r.model)};
}

std::string csvRow(const WindowRow& r) {
  std::string line;
  // An empty line marks the first value, which gets no comma; this works because that value is a
  // time and so not empty.
  for (const std::string& v : values(r, false)) line += (line.empty() ? "" : ",") + v;
  return line + "\n";
}

std::string jsonRow(const WindowRow& r) {
  const std::vector<std::string> v = values(r, true);
  std::string_view keys = CSV_HEADER.substr(0, CSV_HEADER.size() - 1);
  std::string object = "{";
  for (std::size_t i = 0; i < v.size(); ++i) {
    // For "start_utc,peak_utc,..." the comma is at 9: the key is "start_utc" and 10 characters are
    // dropped. At "model" no comma is found, so the rest is the key and the view is emptied.
    const std::size_t comma = keys.find(',');
    object += (i == 0 ? "\"" : ",\"") + std::string(keys.substr(0, comma)) + "\":" + v[i];
    keys.remove_prefix(comma == std::string_view::npos ? keys.size() : comma + 1);
  }
  return object + "}";
}

}  // namespace

WindowRow windowRowOf(const IlluminationWindow& window, const TrackedObject& object,
                      const Transmitter& transmitter) {
  WindowRow row;
  row.start = window.start;
  row.peak = window.peak;
  row.end = window.end;
  // Names come from files: nothing in them may act on a terminal.
  row.catalog = printable(object.catalog);
  // Cleaned here for all formats, because values() only quotes texts and does not call printable
  // itself.
  row.name = printable(object.name);
  row.transmitter = printable(transmitter.name);
  row.transmitterLook = window.fromTransmitter;
  row.observerLook = window.fromObserver;
  row.signalDb = window.signalDb;
  row.dopplerStartHz = window.dopplerStartHz;
  row.dopplerPeakHz = window.dopplerPeakHz;
  row.dopplerEndHz = window.dopplerEndHz;
  // Belongs to the peak only: the carrier in whole hertz plus the shift at that moment, so
  // 216980000 and 1500 give 216981500.
  row.rxFrequencyPeakHz = std::llround(transmitter.frequencyHz) + window.dopplerPeakHz;
  row.model = modelName(object.model);
  return row;
}

std::string windowsBeginText(const OutputStream& s) {
  switch (s.format) {
    case OutputFormat::Table:
      return tableHeader(s);
    case OutputFormat::Csv:
      return std::string(CSV_HEADER);
    case OutputFormat::Json:
      return "[";
  }
  return {};
}

std::string windowRowText(const OutputStream& s, const WindowRow& row, std::size_t index) {
  switch (s.format) {
    case OutputFormat::Table:
      return tableRow(s, row);
    case OutputFormat::Csv:
      return csvRow(row);
    case OutputFormat::Json:
      // The separator goes before a row, not after it, so no row needs to know whether it is the
      // last. `index` matters to JSON alone.
      return (index == 0 ? "\n" : ",\n") + jsonRow(row);
  }
  return {};
}

std::string windowsEndText(const OutputStream& s, std::size_t rows) {
  switch (s.format) {
    case OutputFormat::Table:
      return rows == 0 ? "No illumination windows.\n" : "";
    case OutputFormat::Csv:
      return "";
    case OutputFormat::Json:
      // The newline before the bracket closes the last row's line; with no rows the bracket
      // directly follows the opening one.
      return rows == 0 ? "]\n" : "\n]\n";
  }
  return {};
}

}  // namespace korvel::passes
