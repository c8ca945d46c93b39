// Fuzzes the reader of IERS Earth orientation files: a file it refuses gives
// one line; a table it accepts holds consecutive days of UT1-UTC within a
// second, its leap seconds in time order, and gives a finite UT1-UTC at any
// moment.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geo/earth_orientation_file.h"

namespace {

using namespace korvel::passes;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<EarthOrientation> read =
      parseEarthOrientation(text, "'f'", builtInEarthOrientation()->leaps);
  if (!read) {
    require(!read.message().empty());
    require(read.message().find('\n') == std::string::npos);
    return 0;
  }
  require(read->ut1MinusUtc.size() >= 2);
  for (const double v : read->ut1MinusUtc) require(std::fabs(v) <= 1);
  for (std::size_t i = 1; i < read->leaps.size(); ++i)
    require(read->leaps[i - 1].day < read->leaps[i].day);
  const double first = static_cast<double>(read->firstDay) * 86400;
  for (const double t : {first - 1e6, first, first + 43200.5, first + 1e9})
    require(std::isfinite(ut1MinusUtc(*read, t)));
  return 0;
}
