// A meteor detector's event log in CSV: a header line naming the columns,
// then one line per event with its time and, where the detector gives it,
// its frequency or Doppler shift. The lines are kept as they were, so that
// the log can be written back with columns added.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "passes/objects/receiver.h"

namespace korvel::passes {

enum class FrequencyKind {
  None,       // the log gives no frequency
  Doppler,    // offsets from the carrier, Hz
  Frequency,  // radio frequencies (1 MHz and over) or tones in the loudspeaker, Hz
};

struct EventLine {
  std::string text;             // the line as it was, without its line end
  std::size_t number = 0;       // from 1
  bool isEvent = false;         // false for the header, blank and comment lines
  double time = 0;              // UTC seconds, for an event
  std::optional<double> value;  // its frequency or Doppler, Hz
};

struct EventLog {
  std::vector<EventLine> lines;  // every line, in order
  std::string newline = "\n";    // "\r\n" when the log uses it
  FrequencyKind kind = FrequencyKind::None;
  std::string error;  // "FILE:LINE: what is wrong"; empty when read
};

// Which columns to read: a named column, or found from the usual names.
struct EventColumns {
  std::string time;       // empty: utc, time_utc, datetime, timestamp, time...
  std::string frequency;  // empty: doppler_hz, doppler, frequency_hz, freq, peak_freq...
};

// Times are ISO 8601 (a blank may stand for the T; without an offset, in
// the system time zone), or Unix seconds; a log with separate "date" and
// "time" columns has the two joined.
EventLog parseEventLog(std::string_view text, const std::string& path, const EventColumns& columns);
EventLog readEventLog(const std::string& path, const EventColumns& columns);

// The Doppler shift of an event's value: a Doppler as it is; a frequency
// of 1 MHz or more less the carrier; a tone, through the receiver's dial
// when one is known, else taken as the shift itself.
double eventDoppler(FrequencyKind kind, double value, double carrierHz, const Receiver& receiver);

}  // namespace korvel::passes
