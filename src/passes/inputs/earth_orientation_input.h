// The Earth orientation of a run: the built-in table, or the IERS file the
// user names (--earth-orientation, or the station file's earth_orientation).
#pragma once

#include <memory>
#include <string>

#include "geo/earth_orientation.h"
#include "text/result.h"

namespace korvel::passes {

// The built-in table when `path` is empty, else the file's; or why the file
// cannot be used ("cannot read 'FILE': why").
Result<std::shared_ptr<const EarthOrientation>> earthOrientationFor(const std::string& path);

}  // namespace korvel::passes
