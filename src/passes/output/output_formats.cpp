#include "passes/output/output_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "passes/inputs/time_text.h"
#include "passes/output/format_frame.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

constexpr std::size_t DATE_SIZE = 11;        // "2008-09-20 "
constexpr std::size_t SHORT_TIME_SIZE = 16;  // "18:52:07.3 +0530"

constexpr std::string_view CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model\n";

constexpr std::size_t TIME_WIDTHS[] = {22 + 5};  // date, time and zone: "EDT", "CEST", "+0530"

// The numeric columns after the name, each right-aligned.
constexpr NumberColumn NUMBER_COLUMNS[] = {
    {"Beam", "deg", 4},          {"Fence el", "deg", 8},      {"Fence km", "km", 9},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 9},
    {"Signal", "dB", 6, true},   {"Doppler", "Hz", 7, true},  {"Tune to", "MHz", 10},
};
constexpr TableColumns COLUMNS{TIME_WIDTHS, NUMBER_COLUMNS};
// With a dial: the tone instead of the frequency to tune to.
constexpr NumberColumn AUDIO_COLUMNS[] = {
    {"Beam", "deg", 4},          {"Fence el", "deg", 8},      {"Fence km", "km", 9},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 9},
    {"Signal", "dB", 6, true},   {"Doppler", "Hz", 7, true},  {"Audio", "Hz", 7, true},
};
constexpr TableColumns WITH_AUDIO{TIME_WIDTHS, AUDIO_COLUMNS};

const TableColumns& columnsOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? WITH_AUDIO : COLUMNS;
}

std::string tableHeader(const OutputStream& s) {
  char cut[48];
  std::snprintf(cut, sizeof cut, "%.1f", s.title.minimumElevation);
  const std::string what = s.transmitter.empty() || s.transmitter == "fence"
                               ? "fence crossings"
                               : "crossings of the " + printable(s.transmitter) + " beams";
  return tableHeaderText(s, columnsOf(s),
                         "Visible " + what + " from " + titleSiteText(s.title) +
                             " (your elevation above " + cut + " deg)\n",
                         {s.utc ? "UTC" : "Local time"});
}

std::string tableRow(const OutputStream& s, const OutputRow& r) {
  return tableLine(s, columnsOf(s), {rowTimeText(s, r.time)}, r.catalog, r.name,
                   {beamText(r.beam), fixed(r.fence.elevation, 2), fixed(r.fence.range, 1),
                    azimuthText(r.observer.azimuth), fixed(r.observer.elevation, 2),
                    fixed(r.observer.range, 1), fixed(r.signalDb, 1), std::to_string(r.dopplerHz),
                    r.audioHz ? std::to_string(*r.audioHz) : megahertzText(r.rxFrequencyHz)});
}

std::vector<std::string> values(const OutputStream& s, const OutputRow& r, QuoteText quote) {
  return {quote(utcText(r.time)),
          quote(localText(r.time, s.zone)),
          quote(r.catalog),
          quote(r.name),
          beamText(r.beam),
          azimuthText(r.fence.azimuth),
          fixed(r.fence.elevation, 2),
          fixed(r.fence.range, 1),
          azimuthText(r.observer.azimuth),
          fixed(r.observer.elevation, 2),
          fixed(r.observer.range, 1),
          fixed(r.signalDb, 1),
          std::to_string(r.dopplerHz),
          std::to_string(r.rxFrequencyHz),
          quote(r.model)};
}

// With a dial the tone and whether it is heard follow; the fence's rows
// without one stay as they always were.
std::vector<std::string> audioValues(const OutputStream& s, const OutputRow& r, QuoteText quote) {
  std::vector<std::string> v = values(s, r, quote);
  v.push_back(optionalText(r.audioHz));
  v.push_back(r.audioHz ? flagText(r.audible) : "");
  return v;
}

constexpr RowFormat<OutputRow> FORMAT{CSV_HEADER, "No visible crossings.\n", tableHeader, tableRow,
                                      values};

constexpr std::string_view AUDIO_CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model,audio_hz,audible\n";
constexpr RowFormat<OutputRow> AUDIO_FORMAT{AUDIO_CSV_HEADER, "No visible crossings.\n",
                                            tableHeader, tableRow, audioValues};

const RowFormat<OutputRow>& formatOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? AUDIO_FORMAT : FORMAT;
}

// The columns a text takes once made printable; plain ASCII, as nearly
// every name is, as it stands.
std::size_t shownWidth(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  return plain ? text.size() : displayWidth(printable(text));
}

}  // namespace

OutputRow outputRowOf(const PassCrossing& crossing, const TrackedObject& object, double frequencyHz,
                      const Receiver& receiver) {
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
  row.rxFrequencyHz = std::llround(frequencyHz) + crossing.dopplerHz;
  row.model = modelName(object.model);
  row.audioHz = audioOf(receiver, frequencyHz, crossing.dopplerHz);
  row.audible = row.audioHz && audible(receiver, static_cast<double>(*row.audioHz));
  return row;
}

std::optional<long> audioOf(const Receiver& receiver, double carrierHz, long dopplerHz) {
  const std::optional<double> a = audioHz(receiver, carrierHz, static_cast<double>(dopplerHz));
  if (!a) return std::nullopt;
  return std::lround(*a);
}

std::string flagText(const std::optional<bool>& flag) {
  if (!flag) return {};
  return *flag ? "1" : "0";
}

std::string optionalText(const std::optional<long>& value) {
  return value ? std::to_string(*value) : std::string();
}

OutputStream outputStreamFor(OutputFormat format, const std::vector<TrackedObject>& objects,
                             const TableTitle& title) {
  OutputStream s;
  s.format = format;
  s.title = title;
  s.zone = localZoneOver(title.start, title.end);
  s.clock = s.zone;
  for (const TrackedObject& o : objects) {
    s.nameWidth = std::max(s.nameWidth, shownWidth(o.name));
    s.catalogWidth = std::max(s.catalogWidth, shownWidth(o.catalog));
  }
  return s;
}

std::string beginText(const OutputStream& s) { return frameBeginText(s, formatOf(s)); }

std::string rowText(const OutputStream& s, const OutputRow& row, std::size_t index) {
  return frameRowText(s, formatOf(s), row, index);
}

std::string endText(const OutputStream& s, std::size_t rows) {
  return frameEndText(s, formatOf(s), rows);
}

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

std::string titleSiteText(const TableTitle& title) {
  if (title.locator.empty()) return siteText(title.observer);
  return printable(title.locator) + " (" + siteText(title.observer) + ")";
}

std::string tableTimeText(double t, const LocalZone& zone) {
  const LocalTableTime local = localTableTime(t, zone);
  return local.dateTime + " " + printable(local.zone);
}

std::string rowTimeText(const OutputStream& s, double t) {
  const std::string text = tableTimeText(t, s.clock);
  if (s.width == 0) return text;
  // The date stays in front for DateLines to take off: the column is the
  // time of day and the zone.
  return text.substr(0, DATE_SIZE) + padded(text.substr(DATE_SIZE), SHORT_TIME_SIZE, false);
}

std::string DateLines::operator()(std::string_view block) {
  std::string out;
  out.reserve(block.size() + DATE_SIZE);
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    std::string_view row = block.substr(0, end == std::string_view::npos ? block.size() : end + 1);
    block.remove_prefix(row.size());
    if (row.size() > DATE_SIZE) {
      const std::string_view date = row.substr(0, DATE_SIZE - 1);
      if (date != day_) {
        day_ = date;
        out += day_ + "\n";
      }
      row.remove_prefix(DATE_SIZE);
    }
    out += row;
  }
  return out;
}
std::string fixed(double value, int decimals) {
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string s(text, r.ptr);
  // A value that rounds to zero prints without its sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string azimuthText(double azimuth) {
  const std::string s = fixed(azimuth, 2);
  return s == "360.00" ? "0.00" : s;
}

std::string beamText(double beam) {
  if (beam == std::floor(beam)) return std::to_string(static_cast<long>(beam));
  return fixed(beam, 2);
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string jsonString(std::string_view text) { return escapedString(text, JSON_ESCAPES); }

}  // namespace korvel::passes
