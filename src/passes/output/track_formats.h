// The Doppler track as text: CSV, JSON (one array) and an aligned table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/output/output_formats.h"
#include "passes/output/track_series.h"

namespace korvel::passes {

// Its catalog and name are made printable once, where the row is made.
struct TrackRow {
  double time = 0;  // UTC seconds from 1970
  std::string catalog;
  std::string name;
  std::string transmitter;
  long dopplerHz = 0;
  long long rxFrequencyHz = 0;
  float signalDb = 0;
  Look observer;
  std::optional<bool> lit;             // with beam steps
  std::optional<long> audioHz;         // with a dial
  std::optional<bool> audible;         // with a dial
  std::optional<double> delaySeconds;  // for the Moon
};

TrackRow trackRowOf(const TrackPoint& point, const TrackedObject& object,
                    const Transmitter& transmitter, const Receiver& receiver = {});

std::string trackBeginText(const OutputStream& stream);
std::string trackRowText(const OutputStream& stream, const TrackRow& row, std::size_t index);
std::string trackEndText(const OutputStream& stream, std::size_t rows);

}  // namespace korvel::passes
