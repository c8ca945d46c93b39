/*
 * Turns CSV text into lines that keep their original wording beside a parsed time and, where a
 * value column was found, a number. The first line that is neither blank nor a # comment is the
 * header; it fixes the column positions and the kind of value for the lines after it. The first
 * bad line ends the parse with an error in the returned log, so a caller tests the error before
 * using the lines. Reading from a path loads the bytes and hands them to the same parser. The kind
 * set at the header later tells eventDoppler how to take a value.
 */
#include "passes/flag/event_log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "passes/inputs/satcat.h"
#include "passes/inputs/time_text.h"
#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// The order is the preference: a log with both a utc and a time column is read by utc, wherever
// the two stand.
constexpr std::string_view TIME_NAMES[] = {"utc",       "time_utc", "datetime", "date_time",
                                           "timestamp", "time",     "peak_utc", "start_utc"};
constexpr std::string_view DOPPLER_NAMES[] = {"doppler_hz", "doppler", "korvel_doppler_hz"};
constexpr std::string_view FREQUENCY_NAMES[] = {"frequency_hz", "freq_hz",   "frequency",
                                                "freq",         "peak_freq", "peak_frequency",
                                                "peak_hz",      "audio_hz"};

// A column's name without case, blanks and underscores: "Peak Freq" is
// peak_freq.
std::string lower(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '_') continue;
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return out;
}

std::string trimmed(std::string_view text) {
  const std::size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  return std::string(text.substr(a, text.find_last_not_of(" \t\r") - a + 1));
}

// Both names are folded by lower(), so the table's underscores don't hinder a match. Of two
// columns with the same folded name the leftmost wins.
std::optional<std::size_t> columnOf(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (lower(header[i]) == lower(name)) return i;
  return std::nullopt;
}

// A bare number above 1e8 is Unix seconds, so 1700000000 is taken as it is. A smaller one such as
// 20240501 goes on to parseMoment, which wants a dash after the year and refuses it.
std::optional<double> momentOf(const std::string& text) {
  if (const std::optional<double> n = decimalNumber(text); n && *n > 1e8) return *n;
  return parseMoment(text, 0);
}

}  // namespace

EventLog parseEventLog(std::string_view text, const std::string& path,
                       const EventColumns& columns) {
  EventLog log;
  const std::string name = printable(path);
  if (text.find("\r\n") != std::string_view::npos) log.newline = "\r\n";
  std::optional<std::size_t> timeColumn, dateColumn, valueColumn;
  bool haveHeader = false;
  std::size_t pos = 0, number = 0;
  const auto fail = [&](std::size_t line, const std::string& what) {
    log.error = name + ":" + std::to_string(line) + ": " + what;
    return log;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its line end. A text that ends in one gives no extra empty line, as
    // pos then equals the size and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    EventLine line;
    line.text = std::string(text.substr(pos, end - pos));
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    line.number = ++number;
    pos = end + 1;
    const std::string bare = trimmed(line.text);
    // Kept in the list though they carry no event, so that writing the lines back gives the log's
    // own sequence. They may also stand before the header.
    if (bare.empty() || bare[0] == '#') {
      log.lines.push_back(std::move(line));
      continue;
    }
    bool complete = true;
    const std::vector<std::string> fields = csvFields(line.text, complete);
    // Lines are split before the quotes are read, so a quoted field cannot run on to the next line
    // and is an error here.
    if (!complete) return fail(line.number, "a quoted field is not closed");
    if (!haveHeader) {
      haveHeader = true;
      if (!columns.time.empty()) {
        timeColumn = columnOf(fields, columns.time);
        if (!timeColumn) return fail(line.number, "no column '" + printable(columns.time) + "'");
      } else {
        for (std::string_view n : TIME_NAMES)
          if (!timeColumn) timeColumn = columnOf(fields, n);
        // A date and a time of day in two columns.
        if (timeColumn && lower(fields[*timeColumn]) == "time")
          dateColumn = columnOf(fields, "date");
        if (!timeColumn) return fail(line.number, "no time column (name one with --time-column)");
      }
      if (!columns.frequency.empty()) {
        valueColumn = columnOf(fields, columns.frequency);
        if (!valueColumn)
          return fail(line.number, "no column '" + printable(columns.frequency) + "'");
        const std::string h = lower(columns.frequency);
        // A column the user names has no table to tell its kind, so the name decides: "Peak
        // Doppler" folds to peakdoppler and is read as offsets, while "Tone" is read as a
        // frequency.
        log.kind = h.find("doppler") != std::string::npos ? FrequencyKind::Doppler
                                                          : FrequencyKind::Frequency;
      } else {
        // Doppler names go first, so a log with both columns is matched on the shift it states.
        // When neither table matches, the kind stays None and events carry a time only.
        for (std::string_view n : DOPPLER_NAMES)
          if (!valueColumn && (valueColumn = columnOf(fields, n)))
            log.kind = FrequencyKind::Doppler;
        for (std::string_view n : FREQUENCY_NAMES)
          if (!valueColumn && (valueColumn = columnOf(fields, n)))
            log.kind = FrequencyKind::Frequency;
      }
      log.lines.push_back(std::move(line));
      continue;
    }
    // A line shorter than the header reads as empty in its absent columns: an absent time then
    // fails below, an absent value is let through.
    const auto field = [&](std::size_t i) { return i < fields.size() ? trimmed(fields[i]) : ""; };
    std::string when = field(*timeColumn);
    // Joined with a blank, which parseMoment takes in place of the T: "2024-05-01" and "12:30:00"
    // become one moment.
    if (dateColumn) when = field(*dateColumn) + " " + when;
    const std::optional<double> t = momentOf(when);
    if (!t) return fail(line.number, "'" + printable(when) + "' is not a time");
    line.isEvent = true;
    line.time = *t;
    if (valueColumn) {
      const std::string v = field(*valueColumn);
      // An empty value leaves the event without one, to be matched by time alone; text that is
      // there but is no number is an error.
      if (!v.empty()) {
        line.value = decimalNumber(v);
        if (!line.value)
          return fail(line.number, "'" + printable(v) + "' is not a frequency in Hz");
      }
    }
    log.lines.push_back(std::move(line));
  }
  // Reached by an empty text or one of blank and # lines only; the number reported is that of the
  // last line, or 0.
  if (!haveHeader) return fail(number, "no header line naming the columns");
  return log;
}

EventLog readEventLog(const std::string& path, const EventColumns& columns) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    EventLog log;
    log.error = printable(path) + ": cannot be read: " + std::strerror(errno);
    return log;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseEventLog(text.str(), path, columns);
}

double eventDoppler(FrequencyKind kind, double value, double carrierHz, const Receiver& receiver) {
  if (kind == FrequencyKind::Doppler) return value;
  // With a carrier of 143050000 Hz, a value of 143051200 gives a shift of 1200 Hz. Values below
  // 1e6 are taken for tones instead.
  if (value >= 1e6) return value - carrierHz;
  if (const std::optional<double> d = dopplerOfAudio(receiver, carrierHz, value)) return *d;
  return value;
}

}  // namespace korvel::passes
