/*
 * Turns the visible crossings of a run into CSV, JSON or table text. outputRowOf gathers what is
 * printed about one crossing, and outputStreamFor works out the time zone and name widths that the
 * rows share. The text then goes out in order: beginText, appendRowText for each row, endText. The
 * stream's receiver chooses the header in beginText and the fields or columns of each row, so it
 * has to be set before beginText and stay the same until the end. The rows of a table fitted to a
 * terminal go through DateLines last.
 */
#include "passes/output/output_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "passes/inputs/time_text.h"
#include "passes/output/format_frame.h"
#include "passes/output/row_text.h"
#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// Ten characters of date and a blank. It has to equal what appendRowTime leaves in front of the
// time column, since DateLines cuts exactly this much.
constexpr std::size_t DATE_SIZE = 11;  // "2008-09-20 "

// The names serve as the JSON member names too, and FieldWriter hands them out one by one. Their
// order must therefore be that of the calls in appendValues, and the closing newline must stay,
// because FieldWriter drops the last character.
constexpr std::string_view CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model\n";

// CSV_HEADER with two names at the end; a name added to one belongs in the other at the same
// place.
constexpr std::string_view AUDIO_CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model,audio_hz,audible\n";
constexpr std::string_view NO_ROWS = "No visible crossings.\n";

// "2008-09-20 18:52:07.3 " takes 22 characters, and the longest of these zone texts takes 5.
constexpr std::size_t TIME_WIDTHS[] = {22 + 5};  // date, time and zone: "EDT", "CEST", "+0530"

// The numeric columns after the name, each right-aligned.
constexpr NumberColumn NUMBER_COLUMNS[] = {
    {"Beam", "deg", 4},          {"Fence el", "deg", 8},      {"Fence km", "km", 9},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 9},
    {"Signal", "dB", 6, true},   {"Doppler", "Hz", 7, true},  {"Tune to", "MHz", 10},
};
// appendTableRow fills these columns by position, so a column added, removed or moved here needs
// the same change in its calls and in AUDIO_COLUMNS.
constexpr TableColumns COLUMNS{TIME_WIDTHS, NUMBER_COLUMNS};
// With a dial: the tone instead of the frequency to tune to.
constexpr NumberColumn AUDIO_COLUMNS[] = {
    {"Beam", "deg", 4},          {"Fence el", "deg", 8},      {"Fence km", "km", 9},
    {"Your az", "deg", 7, true}, {"Your el", "deg", 7, true}, {"Your km", "km", 9},
    {"Signal", "dB", 6, true},   {"Doppler", "Hz", 7, true},  {"Audio", "Hz", 7, true},
};
// Only the last column differs from COLUMNS, which lets appendTableRow fill both tables.
constexpr TableColumns WITH_AUDIO{TIME_WIDTHS, AUDIO_COLUMNS};

// The result is a namespace constant, so the reference that TableLineWriter keeps to it stays
// valid.
const TableColumns& columnsOf(const OutputStream& s) {
  return hasAudio(s.receiver) ? WITH_AUDIO : COLUMNS;
}

std::string tableHeader(const OutputStream& s) {
  char cut[48];
  std::snprintf(cut, sizeof cut, "%.1f", s.title.minimumElevation);
  // An empty transmitter name and the name "fence" give the same title.
  const std::string what = s.transmitter.empty() || s.transmitter == "fence"
                               ? "fence crossings"
                               : "crossings of the " + printable(s.transmitter) + " beams";
  return tableHeaderText(s, columnsOf(s),
                         "Visible " + what + " from " + titleSiteText(s.title) +
                             " (your elevation above " + cut + " deg)\n",
                         {s.utc ? "UTC" : "Local time"});
}

void appendTableRow(std::string& out, const OutputStream& s, const OutputRow& r) {
  TableLineWriter line(out, s, columnsOf(s));
  line.rowTime(r.time);
  line.names(r.catalog, r.name);
  line.beam(r.beam);
  line.fixed(r.fence.elevation, 2);
  line.fixed(r.fence.range, 1);
  line.look(r.observer);
  line.fixed(r.signalDb, 1);
  line.integer(r.dopplerHz);
  // The last column is the tone if the row has one, else the frequency in MHz: 437125000 Hz gives
  // 437.125000, which just fills the 10 characters of "Tune to".
  if (r.audioHz) {
    line.integer(*r.audioHz);
  } else {
    line.fixed(static_cast<double>(r.rxFrequencyHz) / 1e6, 6);
  }
  line.finish();
}

// The values in the order of the CSV header; with a dial the tone and
// whether it is heard follow, the fence's rows without one stay as they
// always were.
void appendValues(std::string& out, const OutputStream& s, const OutputRow& r, std::size_t index) {
  // The stream decides this and not the row, so every row has as many fields as the header has
  // names, even one without a tone.
  const bool audio = hasAudio(s.receiver);
  FieldWriter v(out, s.format, audio ? AUDIO_CSV_HEADER : CSV_HEADER, index);
  v.utc(r.time);
  v.local(r.time, s.zone);
  v.text(r.catalog);
  v.text(r.name);
  v.beam(r.beam);
  v.look(r.fence);
  v.look(r.observer);
  v.fixed(r.signalDb, 1);
  v.integer(r.dopplerHz);
  v.integer(r.rxFrequencyHz);
  v.text(r.model);
  if (audio) {
    // Without a tone both fields are empty in CSV and null in JSON. A tone that is not heard gives
    // "0", so the two cases stay apart.
    v.number(optionalText(r.audioHz));
    v.number(r.audioHz ? flagText(r.audible) : "");
  }
  v.finish();
}

// The columns a text takes once made printable; plain ASCII, as nearly
// every name is, as it stands.
std::size_t shownWidth(std::string_view text) {
  // The common case is measured without building a printable copy. Control characters, DEL and
  // bytes from 0x80 up take the slower way, as their shown width can differ from their size.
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
  // The carrier is rounded to a whole hertz before the shift is added: 437125000.4 Hz with a
  // Doppler shift of -2500 gives 437122500.
  row.rxFrequencyHz = std::llround(frequencyHz) + crossing.dopplerHz;
  // The row keeps only a pointer here, so the model's text has to outlive the row.
  row.model = modelName(object.model);
  row.audioHz = audioOf(receiver, frequencyHz, crossing.dopplerHz);
  // Judged on the rounded tone, so that the flag agrees with the number printed beside it; without
  // a tone it is false.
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
  // One zone is looked up for the whole time range of the title. CSV and JSON print local times in
  // `zone` and table rows print theirs in `clock`, so UTC tables need only `clock` changed.
  s.zone = localZoneOver(title.start, title.end);
  s.clock = s.zone;
  for (const TrackedObject& o : objects) {
    // The widths start at their defaults of 4 and 7 and only grow. They are measured on the
    // printable form, because that is what outputRowOf puts in the rows.
    s.nameWidth = std::max(s.nameWidth, shownWidth(o.name));
    s.catalogWidth = std::max(s.catalogWidth, shownWidth(o.catalog));
  }
  return s;
}

std::string beginText(const OutputStream& s) {
  // The header is chosen by the same test as in appendValues; if the two differed, names and
  // values would no longer line up.
  return frameBeginText(s, hasAudio(s.receiver) ? AUDIO_CSV_HEADER : CSV_HEADER, tableHeader);
}

std::string rowText(const OutputStream& s, const OutputRow& row, std::size_t index) {
  std::string out;
  appendRowText(out, s, row, index);
  return out;
}

void appendRowText(std::string& out, const OutputStream& s, const OutputRow& row,
                   std::size_t index) {
  // Only CSV and JSON rows use the index, which settles the separator before a JSON object.
  if (s.format == OutputFormat::Table) {
    appendTableRow(out, s, row);
  } else {
    appendValues(out, s, row, index);
  }
}

std::string endText(const OutputStream& s, std::size_t rows) {
  return frameEndText(s, rows, NO_ROWS);
}

std::string padded(std::string_view text, std::size_t width, bool right) {
  std::string out;
  appendPadded(out, text, width, right);
  return out;
}

std::string siteText(const GeodeticSite& site) {
  char text[96];
  // The letter carries the sign, so the number is printed without it: a longitude of -76.5 becomes
  // "76.5000 W". Zero counts as N and E.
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
  std::string out;
  appendRowTime(out, s, t);
  return out;
}

// `day_` lives on between calls, so a day that runs over several blocks is still written once.
// Blocks have to be cut at line ends: a row split over two calls would lose characters from its
// second half as if they were a date.
std::string DateLines::operator()(std::string_view block) {
  std::string out;
  out.reserve(block.size() + DATE_SIZE);
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    // The row keeps its newline; a last row without one runs to the end of the block.
    std::string_view row = block.substr(0, end == std::string_view::npos ? block.size() : end + 1);
    block.remove_prefix(row.size());
    // A line of at most 11 bytes, newline included, has no room for a date and a time and passes
    // unchanged.
    if (row.size() > DATE_SIZE) {
      const std::string_view date = row.substr(0, DATE_SIZE - 1);
      // At first `day_` is empty and differs from any ten characters, so the first dated row
      // always writes its date. After a row of 2008-09-20, one of 2008-09-21 writes a new date
      // line, while a second one of 2008-09-20 does not.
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
  std::string out;
  appendFixed(out, value, decimals);
  return out;
}

std::string azimuthText(double azimuth) {
  std::string out;
  appendAzimuth(out, azimuth);
  return out;
}

std::string beamText(double beam) {
  std::string out;
  appendBeam(out, beam);
  return out;
}

std::string csvField(std::string_view text) {
  std::string out;
  appendCsvField(out, text);
  return out;
}

std::string jsonString(std::string_view text) { return escapedString(text, JSON_ESCAPES); }

}  // namespace korvel::passes
