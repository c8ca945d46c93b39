/*
 * Shows each crossing as a table row on the console and, in File mode with a report, also writes
 * it as a record. The table's angles and ranges are cut down and padded to fixed columns; the
 * record gets them uncut. The day and time text is worked out once per crossing, so both places
 * agree.
 */
#include "fence/report.h"

#include <cmath>

#include "fence/step_rule.h"
#include "textio/clock.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

// Floor cuts toward minus infinity: -7.25 becomes -7.3, not -7.2.
Single cutToTenths(Single v) { return static_cast<Single>(std::floor(v * 10.0) / 10.0); }
Single cutToWhole(Single v) { return static_cast<Single>(std::floor(static_cast<Double>(v))); }

void field(TextSink sink, int column, const std::string& text) {
  tabTo(sink, column);
  printItem(sink, text);
}

}  // namespace

void writeReportHeader(Pc& pc, OutputMode mode, OutputFile* report) {
  const TextSink console = TextSink::of(pc);
  printLine(console, "KORVEL.EXE by Tev Strimbek, QZ0VLT");
  printLine(console, "OBJECT    DAY/TIME  FENCE AZ/EL/Range  Your AZ/EL/RANGE  SIGNAL(dB)");
  printLine(console, "--------  --------  -----------------  ----------------  ----------");
  // File mode without a report writes to the console alone.
  if (mode == OutputMode::File && report) {
    writeRecord(TextSink::of(*report),
                {std::string("OBJECT"), std::string("DAY/TIME"), std::string("FENCE AZ"),
                 std::string("FENCE EL"), std::string("FENCE Range"), std::string("Your AZ"),
                 std::string("Your EL"), std::string("Your RANGE"), std::string("SIGNAL(dB)")});
    flushOutput(*report);
  }
}

void writeReportRow(Pc& pc, OutputMode mode, OutputFile* report, const Crossing& crossing) {
  // Both places carry the signal via the fence transmitter.
  const Single signal = crossing.signalFence;
  const std::string dayTime = dayTimeText(pc.clock, crossing.timeOffset);

  const TextSink console = TextSink::of(pc);
  field(console, 1, crossing.objectName);
  field(console, 11, dayTime);
  field(console, 22, padZeros(cutToWhole(crossing.fence.azimuth), 3));
  field(console, 27, padSpaces(cutToTenths(crossing.fence.elevation), 4));
  field(console, 33, padSpaces(cutToWhole(crossing.fence.range), 4));
  field(console, 40, padZeros(cutToWhole(crossing.observer.azimuth), 3));
  field(console, 45, padSpaces(cutToTenths(crossing.observer.elevation), 4));
  field(console, 51, padSpaces(cutToWhole(crossing.observer.range), 4));
  tabTo(console, 62);
  // Needs no cutting here, as signalDb already cuts to a tenth of a dB.
  printNumber(console, signal);
  endLine(console);

  if (mode == OutputMode::File && report) {
    writeRecord(TextSink::of(*report),
                {crossing.objectName, dayTime, single(crossing.fence.azimuth),
                 single(crossing.fence.elevation), single(crossing.fence.range),
                 single(crossing.observer.azimuth), single(crossing.observer.elevation),
                 single(crossing.observer.range), single(signal)});
    // Flushed per record, so an interrupted run keeps what it found.
    flushOutput(*report);
  }
}

std::string dayTimeText(Clock& clock, Single t) {
  const ClockReading now = readClock(clock);
  // Dividing by ONE_MINUTE turns days into minutes, and 60 makes them seconds. At 23:30 on the
  // 14th an offset of 60 such minutes gives 84600 + 3600 = 88200 s, so x is about 1.02, one day is
  // carried and the text is "15 00:30".
  const Single s =
      static_cast<Single>(now.secondsSinceMidnight + static_cast<Double>(t) * 60.0 / ONE_MINUTE);
  const Single d = static_cast<Single>(parseNumber(middle(now.date, 4, 2)));
  const Single x = static_cast<Single>(s / 86400.0);
  const Single hours =
      static_cast<Single>((s - std::floor(static_cast<Double>(x)) * 86400.0) / 3600.0);
  const Single minutes =
      static_cast<Single>((hours - std::floor(static_cast<Double>(hours))) * 60.0);
  return padZeros(static_cast<Single>(std::floor(static_cast<Double>(x)) + d), 2) + " " +
         padZeros(cutToWhole(hours), 2) + ":" + padZeros(cutToWhole(minutes), 2);
}

std::string padSpaces(Single value, Single width) {
  // Keeps the last `width` characters, so a longer number loses its leading ones. Three blanks are
  // enough up to width 4, as the number brings at least one character.
  return right("   " + numberText(value), roundToWhole(width));
}

std::string padZeros(Single value, Single width) {
  // Leading blanks are trimmed first, or they would stand between the zeros and the digits: 7 in
  // width 3 gives "007".
  return right("000" + trimLeft(numberText(value)), roundToWhole(width));
}

}  // namespace korvel
