// The illumination windows of a sector transmitter as text: CSV, JSON (one
// array) and an aligned table for a terminal, written as they come.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "passes/objects/tracked_object.h"
#include "passes/output/output_formats.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

// One window with everything printed about it.
// Its catalog and name are made printable once, where the row is made.
struct WindowRow {
  double start = 0, peak = 0, end = 0;  // UTC seconds from 1970
  std::string catalog;
  std::string name;
  std::string transmitter;
  Look transmitterLook;  // at the peak
  Look observerLook;     // at the peak
  float signalDb = 0;
  long dopplerStartHz = 0, dopplerPeakHz = 0, dopplerEndHz = 0;
  long long rxFrequencyPeakHz = 0;
  const char* model = "";
  std::optional<double> litSeconds;                           // with beam steps
  std::optional<long> audioStartHz, audioPeakHz, audioEndHz;  // with a dial
  std::optional<bool> audible;                                // with a dial: at the peak
  std::optional<double> delaySeconds;                         // for the Moon
};

WindowRow windowRowOf(const IlluminationWindow& window, const TrackedObject& object,
                      const Transmitter& transmitter, const Receiver& receiver = {});

// The text before the first row, the text of the row numbered `index`
// (from 0), the text after `rows` rows.
std::string windowsBeginText(const OutputStream& stream);
std::string windowRowText(const OutputStream& stream, const WindowRow& row, std::size_t index);
// The same row added to the end of `out`.
void appendWindowRowText(std::string& out, const OutputStream& stream, const WindowRow& row,
                         std::size_t index);
std::string windowsEndText(const OutputStream& stream, std::size_t rows);

}  // namespace korvel::passes
