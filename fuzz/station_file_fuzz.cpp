// Fuzzes the station file reader: a file it accepts is written back as a
// text it accepts again, which then writes the same text; a file it refuses
// gives one line that names the file.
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
  require(stationText(**again) == written);
  return 0;
}
