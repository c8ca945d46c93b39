/*
 * Turns the points of a Doppler track into text in three formats: an aligned table in local time,
 * and CSV or a JSON array with UTC times. trackRowOf first flattens a point, its object and the
 * transmitter into a TrackRow. The output is then joined from trackBeginText, one trackRowText for
 * each row with its index from 0, and trackEndText with the number of rows. No state is kept
 * between these calls, so the JSON is well formed only if index and count are right.
 */
#include "passes/track_formats.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "passes/printable_text.h"
#include "passes/time_text.h"

namespace korvel::passes {

namespace {

// Also the source of the JSON keys: jsonRow splits this line at its commas, so the names must keep
// the order of values() and hold no comma themselves.
constexpr std::string_view CSV_HEADER =
    "utc,catalog,name,transmitter,doppler_hz,rx_freq_hz,signal_db,obs_az,obs_el\n";
constexpr const char* GAP = "  ";

struct Column {
  std::string_view heading;
  std::string_view unit;
  std::size_t width;
};
// tableLine takes the widths from here by position, so a line may pass at most these five numbers,
// in this order.
constexpr Column NUMBER_COLUMNS[] = {
    {"Doppler", "Hz", 7}, {"Tune to", "MHz", 10}, {"Signal", "dB", 6},
    {"Your az", "deg", 7}, {"Your el", "deg", 7},
};

std::string tableLine(const OutputStream& s, std::string_view time, std::string_view catalog,
                      std::string_view name, const std::vector<std::string>& numbers) {
  std::string line = padded(time, 27, false);
  line += GAP + padded(catalog, s.catalogWidth, true);
  line += GAP + padded(name, s.nameWidth, false);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    line += GAP + padded(numbers[i], NUMBER_COLUMNS[i].width, true);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

std::string tableHeader(const OutputStream& s) {
  const std::string who = s.observerName.empty() ? "" : printable(s.observerName) + ", ";
  std::string text = "Doppler track of " + printable(s.transmitter) + " seen from " + who +
                     siteText(s.title.observer) + "\n";
  std::string window =
      "from " + tableTimeText(s.title.start, s.zone) + " to " + tableTimeText(s.title.end, s.zone);
  while (window.back() == ' ') window.pop_back();
  text += window + "\n\n";
  std::vector<std::string> headings, units;
  for (const Column& c : NUMBER_COLUMNS) {
    headings.emplace_back(c.heading);
    units.emplace_back(c.unit);
  }
  text += tableLine(s, "Local time", "Catalog", "Name", headings);
  text += tableLine(s, "", "", "", units);
  return text;
}

std::vector<std::string> values(const TrackRow& r, bool json) {
  const auto text = [json](const std::string& t) { return json ? jsonString(t) : csvField(t); };
  return {text(utcText(r.time)),         text(r.catalog),
          text(r.name),                  text(r.transmitter),
          std::to_string(r.dopplerHz),   std::to_string(r.rxFrequencyHz),
          fixed(r.signalDb, 1),          azimuthText(r.observer.azimuth),
          fixed(r.observer.elevation, 2)};
}

std::string jsonRow(const TrackRow& r) {
  const std::vector<std::string> v = values(r, true);
  // The final newline is cut off, or it would become part of the last key.
  std::string_view keys = CSV_HEADER.substr(0, CSV_HEADER.size() - 1);
  std::string object = "{";
  for (std::size_t i = 0; i < v.size(); ++i) {
    // At first the comma is at 3, so the key is "utc" and the view moves on by 4 to "catalog". The
    // last key has no comma after it: substr then takes all that is left.
    const std::size_t comma = keys.find(',');
    object += (i == 0 ? "\"" : ",\"") + std::string(keys.substr(0, comma)) + "\":" + v[i];
    keys.remove_prefix(comma == std::string_view::npos ? keys.size() : comma + 1);
  }
  return object + "}";
}

}  // namespace

TrackRow trackRowOf(const TrackPoint& point, const TrackedObject& object,
                    const Transmitter& transmitter) {
  TrackRow row;
  row.time = point.time;
  row.catalog = printable(object.catalog);
  row.name = printable(object.name);
  row.transmitter = printable(transmitter.name);
  row.dopplerHz = point.moment.dopplerHz;
  // The carrier is rounded to whole hertz before the shift is added: 216980000 with a Doppler of
  // -1250 gives 216978750.
  row.rxFrequencyHz = std::llround(transmitter.frequencyHz) + point.moment.dopplerHz;
  row.signalDb = point.moment.signalDb;
  row.observer = point.moment.fromObserver;
  return row;
}

std::string trackBeginText(const OutputStream& s) {
  switch (s.format) {
    case OutputFormat::Table:
      return tableHeader(s);
    case OutputFormat::Csv:
      return std::string(CSV_HEADER);
    case OutputFormat::Json:
      // No newline here: each row brings its own in front, so a track without rows ends up as
      // "[]".
      return "[";
  }
  return {};
}

std::string trackRowText(const OutputStream& s, const TrackRow& r, std::size_t index) {
  switch (s.format) {
    case OutputFormat::Table: {
      char rx[32];
      // Six decimals of a megahertz keep each hertz: 216978750 becomes "216.978750", which just
      // fills the column's width of 10.
      std::snprintf(rx, sizeof rx, "%.6f", static_cast<double>(r.rxFrequencyHz) / 1e6);
      return tableLine(s, tableTimeText(r.time, s.zone), printable(r.catalog), printable(r.name),
                       {std::to_string(r.dopplerHz), rx, fixed(r.signalDb, 1),
                        azimuthText(r.observer.azimuth), fixed(r.observer.elevation, 2)});
    }
    case OutputFormat::Csv: {
      std::string line;
      for (const std::string& v : values(r, false)) line += (line.empty() ? "" : ",") + v;
      return line + "\n";
    }
    case OutputFormat::Json:
      return (index == 0 ? "\n" : ",\n") + jsonRow(r);
  }
  return {};
}

std::string trackEndText(const OutputStream& s, std::size_t rows) {
  switch (s.format) {
    case OutputFormat::Table:
      return rows == 0 ? "No moments in the beam.\n" : "";
    case OutputFormat::Csv:
      return "";
    case OutputFormat::Json:
      return rows == 0 ? "]\n" : "\n]\n";
  }
  return {};
}

}  // namespace korvel::passes
