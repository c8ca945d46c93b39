// The public satellite catalogue in CSV: one row per object, its columns
// named in a header line. Only NORAD_CAT_ID and RCS (the radar
// cross-section in square metres, empty when not known) are read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::passes {

struct SatelliteSizes {
  std::map<long, double> crossSection;  // m^2 by catalogue number
  std::string error;                    // "FILE:LINE: what is wrong"; empty when read
};

SatelliteSizes readSatelliteCatalogue(const std::string& path);
SatelliteSizes parseSatelliteCatalogue(std::string_view text, const std::string& path);

// The fields of one CSV line: quoted fields may hold commas and doubled
// quotes. A line ending in an open quote is not a line (empty result).
std::vector<std::string> csvFields(std::string_view line, bool& complete);

}  // namespace korvel::passes
