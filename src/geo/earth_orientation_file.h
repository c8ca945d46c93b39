// Reading the Earth orientation files the IERS publishes: finals2000A.all
// and finals.all (Bulletin A, with a year of predictions; also their .data
// and .daily forms) and the EOP C04 series. Only UT1-UTC is taken.
#pragma once

#include <string>
#include <string_view>

#include "geo/earth_orientation.h"
#include "text/result.h"

namespace korvel::passes {

// The daily values of a file's text, or what is wrong (naming the line). Leap seconds are those of
// `known`, and any the file shows past them (a jump of UT1-UTC by a second). `name` becomes the
// table's source.
Result<EarthOrientation> parseEarthOrientation(std::string_view text, const std::string& name,
                                               const std::vector<LeapSecond>& known);

}  // namespace korvel::passes
