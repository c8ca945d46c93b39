/*
 * Writes visible crossings as CSV, JSON or an aligned table, and defines the small text helpers
 * used for that. outputStreamFor settles the format, title, local zone and text column widths
 * before anything is printed, and outputRowOf turns a crossing into a row. beginText, rowText for
 * the rows numbered from 0, and endText with their total then make one output when joined in that
 * order. These functions only read the stream, so a row's text depends on nothing but the stream,
 * the row and its index.
 */
#include "passes/output_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "passes/printable_text.h"
#include "passes/time_text.h"

namespace korvel::passes {

namespace {

constexpr std::string_view CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model\n";

constexpr std::size_t ZONE_WIDTH = 5;  // "EDT", "CEST", "+0530"
constexpr std::string_view GAP = "  ";

struct Column {
  std::string_view heading;
  std::string_view unit;
  std::size_t width;
};

// The numeric columns after the name, each right-aligned.
constexpr Column NUMBER_COLUMNS[] = {
    {"Beam", "deg", 4},    {"Fence el", "deg", 8}, {"Fence km", "km", 9},
    {"Your az", "deg", 7}, {"Your el", "deg", 7},  {"Your km", "km", 9},
    {"Signal", "dB", 6},   {"Doppler", "Hz", 7},   {"Tune to", "MHz", 10},
};

// Lays out headings, units and rows alike, which is what keeps them aligned. The numbers may be
// fewer than NUMBER_COLUMNS but not more, since the index into it is not checked. A text wider
// than its column is not cut and pushes the rest of its line to the right.
std::string tableLine(const OutputStream& s, std::string_view time, std::string_view catalog,
                      std::string_view name, const std::vector<std::string>& numbers) {
  std::string line = padded(time, 22 + ZONE_WIDTH, false);  // date, time and zone
  line += GAP;
  line += padded(catalog, s.catalogWidth, true);
  line += GAP;
  line += padded(name, s.nameWidth, false);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    line += GAP;
    line += padded(numbers[i], NUMBER_COLUMNS[i].width, true);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

std::string tableHeader(const OutputStream& s) {
  char cut[48];
  std::snprintf(cut, sizeof cut, "%.1f", s.title.minimumElevation);
  // An empty transmitter name and "fence" both give the plain wording; another name is put into
  // "crossings of the ... beams".
  const std::string what = s.transmitter.empty() || s.transmitter == "fence"
                               ? "fence crossings"
                               : "crossings of the " + printable(s.transmitter) + " beams";
  std::string text = "Visible " + what + " from " + siteText(s.title.observer) +
                     " (your elevation above " + cut + " deg)\n";
  // tableTimeText ends in a blank when the zone has no name, and that blank is stripped at the end
  // of the line. The text starts with "from", so back() has a character to look at.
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

// The nine numbers follow NUMBER_COLUMNS. The azimuth at the fence is left out of the table, where
// the beam stands instead; CSV and JSON give both.
std::string tableRow(const OutputStream& s, const OutputRow& r) {
  char rx[32];
  std::snprintf(rx, sizeof rx, "%.6f", static_cast<double>(r.rxFrequencyHz) / 1e6);
  return tableLine(
      s, tableTimeText(r.time, s.zone), printable(r.catalog), printable(r.name),
      {beamText(r.beam), fixed(r.fence.elevation, 2), fixed(r.fence.range, 1),
       azimuthText(r.observer.azimuth), fixed(r.observer.elevation, 2), fixed(r.observer.range, 1),
       fixed(r.signalDb, 1), std::to_string(r.dopplerHz), rx});
}

// The order is that of CSV_HEADER. Only the catalog and the name are quoted when needed, so times,
// zone offsets and model names must not hold a comma, a quote or a line break.
std::string csvRow(const OutputRow& r, const LocalZone& zone) {
  std::string line = utcText(r.time) + "," + localText(r.time, zone) + "," + csvField(r.catalog) +
                     "," + csvField(r.name) + "," + beamText(r.beam) + "," +
                     azimuthText(r.fence.azimuth) + "," + fixed(r.fence.elevation, 2) + "," +
                     fixed(r.fence.range, 1) + "," + azimuthText(r.observer.azimuth) + "," +
                     fixed(r.observer.elevation, 2) + "," + fixed(r.observer.range, 1) + "," +
                     fixed(r.signalDb, 1) + "," + std::to_string(r.dopplerHz) + "," +
                     std::to_string(r.rxFrequencyHz) + "," + r.model;
  return line + "\n";
}

// The keys repeat the names in CSV_HEADER, so renaming a column means changing both.
std::string jsonRow(const OutputRow& r, const LocalZone& zone) {
  // The value must already be JSON: strings come through jsonString, numbers are put in bare.
  auto text = [](std::string_view key, const std::string& value) {
    return "\"" + std::string(key) + "\":" + value;
  };
  return "{" + text("utc", jsonString(utcText(r.time))) + "," +
         text("local", jsonString(localText(r.time, zone))) + "," +
         text("catalog", jsonString(r.catalog)) + "," + text("name", jsonString(r.name)) + "," +
         text("beam", beamText(r.beam)) + "," + text("fence_az", azimuthText(r.fence.azimuth)) +
         "," + text("fence_el", fixed(r.fence.elevation, 2)) + "," +
         text("fence_range_km", fixed(r.fence.range, 1)) + "," +
         text("obs_az", azimuthText(r.observer.azimuth)) + "," +
         text("obs_el", fixed(r.observer.elevation, 2)) + "," +
         text("obs_range_km", fixed(r.observer.range, 1)) + "," +
         text("signal_db", fixed(r.signalDb, 1)) + "," +
         text("doppler_hz", std::to_string(r.dopplerHz)) + "," +
         text("rx_freq_hz", std::to_string(r.rxFrequencyHz)) + "," +
         text("model", jsonString(r.model)) + "}";
}

}  // namespace

OutputRow outputRowOf(const PassCrossing& crossing, const TrackedObject& object,
                      double frequencyHz) {
  OutputRow row;
  row.time = crossing.time;
  // Names come from files: nothing in them may act on a terminal.
  row.catalog = printable(object.catalog);
  row.name = printable(object.name);
  row.beam = crossing.beam;
  row.fence = crossing.fromTransmitter;
  row.observer = crossing.fromObserver;
  row.signalDb = crossing.signalDb;
  row.dopplerHz = crossing.dopplerHz;
  // The rounded carrier plus the shift, in whole hertz: 100,000,000.4 Hz and +250 give
  // 100,000,250.
  row.rxFrequencyHz = std::llround(frequencyHz) + crossing.dopplerHz;
  row.model = modelName(object.model);
  return row;
}

OutputStream outputStreamFor(OutputFormat format, const std::vector<TrackedObject>& objects,
                             const TableTitle& title) {
  OutputStream s;
  s.format = format;
  s.title = title;
  // The zone is looked up once for the whole time range and then used for the local time of each
  // row.
  s.zone = localZoneOver(title.start, title.end);
  // Widths are measured on the printable form, since that is what gets printed and it may differ
  // in length from the raw text. They only grow from the stream's initial widths, so an empty list
  // keeps those. The list should hold the objects of all later rows, or a longer name would break
  // the alignment.
  for (const TrackedObject& o : objects) {
    s.nameWidth = std::max(s.nameWidth, displayWidth(printable(o.name)));
    s.catalogWidth = std::max(s.catalogWidth, displayWidth(printable(o.catalog)));
  }
  return s;
}

std::string beginText(const OutputStream& s) {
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

std::string rowText(const OutputStream& s, const OutputRow& row, std::size_t index) {
  switch (s.format) {
    case OutputFormat::Table:
      return tableRow(s, row);
    case OutputFormat::Csv:
      return csvRow(row, s.zone);
    case OutputFormat::Json:
      // The separator comes before a row, so no row needs to know whether it is the last. Two rows
      // give "[", a line for each with a comma after the first, and "]" on its own line; no rows
      // give "[]".
      return (index == 0 ? "\n" : ",\n") + jsonRow(row, s.zone);
  }
  return {};
}

std::string endText(const OutputStream& s, std::size_t rows) {
  switch (s.format) {
    case OutputFormat::Table:
      return rows == 0 ? "No visible crossings.\n" : "";
    case OutputFormat::Csv:
      return "";
    case OutputFormat::Json:
      // The line break before the bracket ends the last row's line, and without rows there is none
      // to end.
      return rows == 0 ? "]\n" : "\n]\n";
  }
  return {};
}

// Width is counted in columns shown, not bytes, so names with multi-byte characters still line up.
// The comparison comes before the subtraction because an unsigned difference would wrap to a huge
// fill for a text that is too wide.
std::string padded(std::string_view text, std::size_t width, bool right) {
  const std::size_t shown = displayWidth(text);
  const std::string fill(shown < width ? width - shown : 0, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

std::string siteText(const GeodeticSite& site) {
  char text[96];
  std::snprintf(text, sizeof text, "%.4f %c, %.4f %c, %.0f m", std::fabs(site.latitude),
                site.latitude < 0 ? 'S' : 'N', std::fabs(site.longitude),
                site.longitude < 0 ? 'W' : 'E', site.height);
  return text;
}

std::string tableTimeText(double t, const LocalZone& zone) {
  const LocalTableTime local = localTableTime(t, zone);
  return local.dateTime + " " + printable(local.zone);
}

// The 400 characters hold the largest double, which has 309 digits before the point, with room for
// a sign and the few decimals used here. With one decimal, -0.04 becomes "-0.0" and then "0.0",
// while -0.06 stays "-0.1".
std::string fixed(double value, int decimals) {
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating zero, so the end of the text is taken from its result.
  std::string s(text, r.ptr);
  // A value that rounds to zero prints without its sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// The check follows the rounding, because 359.996 is below 360 but prints as "360.00"; it becomes
// "0.00", and 359.994 stays "359.99".
std::string azimuthText(double azimuth) {
  const std::string s = fixed(azimuth, 2);
  return s == "360.00" ? "0.00" : s;
}

// A whole beam prints without decimals, 12 as "12" and 12.5 as "12.50". Whole values must fit in a
// long.
std::string beamText(double beam) {
  if (beam == std::floor(beam)) return std::to_string(static_cast<long>(beam));
  return fixed(beam, 2);
}

// Text without a comma, quote or line break goes out unchanged. Otherwise it is wrapped in quotes
// and each inner quote is doubled, so 5" dish, A becomes "5"" dish, A".
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The length of the UTF-8 sequence that starts here, where 0 marks an invalid one. Only a
    // single byte is then replaced and skipped, so reading can pick up again at the very next
    // byte.
    const int length = utf8Length(text.substr(i));
    if (length == 0) {
      out += "\\ufffd";  // a byte that is not UTF-8
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      // A sequence is copied whole, so a multi-byte character is never split. The characters
      // escaped above are single bytes, so the same advance by length serves both cases.
      out.append(text.substr(i, static_cast<std::size_t>(length)));
    }
    i += static_cast<std::size_t>(length);
  }
  return out + "\"";
}

}  // namespace korvel::passes
