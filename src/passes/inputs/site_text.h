// An observer's site as a user writes it: "39.0,-76.5", "39N,76.5W",
// optionally with a height in metres ("39N,76.5W,120"), or a Maidenhead
// locator ("JN18du", "jn18du,120").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geo/geodesy.h"

namespace korvel::passes {

struct ParsedSite {
  std::optional<GeodeticSite> site;
  std::string locator;  // the locator given, written the usual way; else empty
  std::string problem;  // why not, when empty
};

// Degrees north and east are positive; a hemisphere letter (N/S after the
// latitude, E/W after the longitude, either case) gives the sign instead.
ParsedSite parseSite(std::string_view text);

}  // namespace korvel::passes
