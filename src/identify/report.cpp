/*
 * Turns the rows of an identification into one string, in the format asked for. The CSV and JSON
 * branches return early and leave the title out; what remains is the table. The formats share the
 * number rounding and the cleaning of catalog and name by `passes::printable`, and differ in how
 * they quote text and show an absent value: an empty field, null or blank padding. Rows keep the
 * caller's order.
 */
#include "identify/report.h"

#include <cmath>
#include <cstdio>

#include "passes/inputs/time_text.h"
#include "text/printable_text.h"

namespace korvel::identify {

namespace {

constexpr const char* CSV_HEADER =
    "start_utc,end_utc,kind,catalog,name,snr_db,doppler_start_hz,doppler_end_hz,time_offset_s,"
    "freq_offset_hz\n";

// Rounds before printing, so halves go away from zero: 0.25 becomes 2.5, then 3, then "0.3", where
// printf alone would give "0.2". A `decimals` other than 0 means one decimal. An absent value
// gives an empty string.
std::string number(const std::optional<double>& v, int decimals) {
  if (!v) return {};
  char s[48];
  const double x = decimals == 0 ? std::round(*v) : std::round(*v * 10) / 10;
  // Rounding -0.04 leaves a negative zero, which would print as "-0.0"; the comparison turns it
  // into plain 0.
  std::snprintf(s, sizeof s, decimals == 0 ? "%.0f" : "%.1f", x == 0 ? 0.0 : x);
  return s;
}

std::string csvField(const std::string& text) {
  const std::string p = passes::printable(text);
  if (p.find_first_of(",\"") == std::string::npos) return p;
  std::string q = "\"";
  // Inside a quoted field a quote is doubled: a,"b is written as "a,""b".
  for (const char c : p) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string jsonString(const std::string& text) {
  std::string q = "\"";
  for (const char c : passes::printable(text)) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// An empty string is no JSON value, so an absent number must become null here.
std::string jsonNumber(const std::optional<double>& v, int decimals) {
  return v ? number(v, decimals) : "null";
}

// Width is counted in bytes. Longer text comes back uncut and pushes the rest of its line to the
// right.
std::string padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

std::string reportText(const std::vector<IdentifyRow>& rows, ReportFormat format,
                       const std::string& title) {
  std::string out;
  if (format == ReportFormat::Csv) {
    out = CSV_HEADER;
    // The fields must stay in the order of CSV_HEADER. `kind` goes in unquoted, so it must hold no
    // comma or quote.
    for (const IdentifyRow& r : rows)
      out += passes::utcText(r.start) + "," + passes::utcText(r.end) + "," + r.kind + "," +
             csvField(r.catalog) + "," + csvField(r.name) + "," + number(r.snrDb, 1) + "," +
             number(r.dopplerStartHz, 0) + "," + number(r.dopplerEndHz, 0) + "," +
             number(r.timeOffset, 1) + "," + number(r.freqOffsetHz, 1) + "\n";
    return out;
  }
  if (format == ReportFormat::Json) {
    out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const IdentifyRow& r = rows[i];
      out += std::string(i == 0 ? "\n" : ",\n") +
             "  {\"start_utc\": " + jsonString(passes::utcText(r.start)) +
             ", \"end_utc\": " + jsonString(passes::utcText(r.end)) +
             ", \"kind\": " + jsonString(r.kind) + ", \"catalog\": " + jsonString(r.catalog) +
             ", \"name\": " + jsonString(r.name) + ", \"snr_db\": " + jsonNumber(r.snrDb, 1) +
             ", \"doppler_start_hz\": " + jsonNumber(r.dopplerStartHz, 0) +
             ", \"doppler_end_hz\": " + jsonNumber(r.dopplerEndHz, 0) +
             ", \"time_offset_s\": " + jsonNumber(r.timeOffset, 1) +
             ", \"freq_offset_hz\": " + jsonNumber(r.freqOffsetHz, 1) + "}";
    }
    // No rows give "[]"; otherwise the last object still needs its line break before the bracket.
    return out + (rows.empty() ? "]\n" : "\n]\n");
  }
  out = passes::printable(title) + "\n\n";
  // The widths here must match those of the row loop below, or the headings drift off their
  // columns.
  const auto header = [](const char* snr, const char* start, const char* end, const char* slipS,
                         const char* slipHz, bool first) {
    return padded(first ? "Start (UTC)" : "", 23, false) +
           padded(first ? "End (UTC)" : "", 23, false) + padded(first ? "Kind" : "", 9, false) +
           padded(first ? "Catalog" : "", 9, false) + padded(first ? "Name" : "", 20, false) +
           padded(snr, 6, true) + padded(start, 10, true) + padded(end, 9, true) +
           padded(slipS, 8, true) + padded(slipHz, 9, true) + "\n";
  };
  out += header("SNR", "Doppler", "Doppler", "Slip", "Slip", true);
  out += header("dB", "start Hz", "end Hz", "s", "Hz", false);
  for (const IdentifyRow& r : rows) {
    const std::string start = passes::utcText(r.start), end = passes::utcText(r.end);
    // Takes characters 0 to 9 and up to ten from 11 on, with a space in place of character 10. The
    // result is at most 21 wide, leaving two spaces in a column of 23. `substr` throws if the time
    // text is shorter than 11.
    out += padded(start.substr(0, 10) + " " + start.substr(11, 10), 23, false) +
           padded(end.substr(0, 10) + " " + end.substr(11, 10), 23, false) +
           padded(r.kind, 9, false) + padded(passes::printable(r.catalog), 9, false) +
           padded(passes::printable(r.name).substr(0, 20), 20, false) +
           padded(number(r.snrDb, 1), 6, true) + padded(number(r.dopplerStartHz, 0), 10, true) +
           padded(number(r.dopplerEndHz, 0), 9, true) + padded(number(r.timeOffset, 1), 8, true) +
           padded(number(r.freqOffsetHz, 1), 9, true) + "\n";
  }
  if (rows.empty()) out += "Nothing found on the recording.\n";
  return out;
}

}  // namespace korvel::identify
