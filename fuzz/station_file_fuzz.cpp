// Fuzzes the station file reader: a file it accepts is written back as a
// text it accepts again, holding every number as it was read (negative zero
// as 0), which then writes the same text; a file it refuses gives one line
// that names the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "passes/inputs/station_file.h"

namespace {

using namespace korvel::passes;

constexpr const char* PATH = "station.toml";

void require(bool condition) {
  if (!condition) std::abort();
}

// The same number, or zero for zero of either sign, and never a negative
// zero read back.
void requireSame(double read, double again) {
  require(read == again);
  require(!(again == 0 && std::signbit(again)));
}

void requireSame(const std::optional<double>& read, const std::optional<double>& again) {
  require(read.has_value() == again.has_value());
  if (read) requireSame(*read, *again);
}

void requireSame(const GeodeticSite& a, const GeodeticSite& b) {
  requireSame(a.latitude, b.latitude);
  requireSame(a.longitude, b.longitude);
  requireSame(a.height, b.height);
}

void requireSameNumbers(const StationSettings& read, const StationSettings& again) {
  require(read.observer.has_value() == again.observer.has_value());
  if (read.observer) requireSame(*read.observer, *again.observer);
  requireSame(read.minimumElevation, again.minimumElevation);
  require(read.transmitters.size() == again.transmitters.size());
  for (std::size_t i = 0; i < read.transmitters.size(); ++i) {
    const Transmitter& a = read.transmitters[i];
    const Transmitter& b = again.transmitters[i];
    require(a.kind == b.kind);
    requireSame(a.site, b.site);
    requireSame(a.frequencyHz, b.frequencyHz);
    if (a.kind == GeometryKind::Plane) {
      requireSame(a.plane.azimuth, b.plane.azimuth);
      requireSame(a.plane.minimumElevation, b.plane.minimumElevation);
    } else {
      requireSame(a.sector.azimuthFrom, b.sector.azimuthFrom);
      requireSame(a.sector.azimuthTo, b.sector.azimuthTo);
      requireSame(a.sector.elevationFrom, b.sector.elevationFrom);
      requireSame(a.sector.elevationTo, b.sector.elevationTo);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StationRead first = parseStationText(text, PATH);
  if (!first.ok()) {
    require(!first.message().empty());
    require(first.message().find('\n') == std::string::npos);
    require(first.message().rfind(PATH, 0) == 0);
    return 0;
  }
  const std::string written = stationText(**first);
  const StationRead again = parseStationText(written, PATH);
  require(again.ok() && again->has_value());
  requireSameNumbers(**first, **again);
  require(stationText(**again) == written);
  return 0;
}
