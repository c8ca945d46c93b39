/*
 * Gives the built-in table for an empty path, and otherwise loads the whole file and parses it
 * together with the built-in table's leaps, turning any failure into one message that names the
 * file.
 */
#include "passes/inputs/earth_orientation_input.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "geo/earth_orientation_file.h"
#include "text/printable_text.h"

namespace korvel::passes {

Result<std::shared_ptr<const EarthOrientation>> earthOrientationFor(const std::string& path) {
  if (path.empty()) return builtInEarthOrientation();
  const std::string name = "'" + printable(path) + "'";
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Failure{"cannot read " + name + ": it is a directory"};
  // Cleared first because streams need not set errno: a value left by an earlier call would give a
  // false reason, while 0 selects the general wording.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  if (!file || file.bad()) {
    const int why = errno;
    return Failure{"cannot read " + name + ": " +
                   (why ? std::strerror(why) : "not a readable file")};
  }
  Result<EarthOrientation> read =
      parseEarthOrientation(text.str(), name, builtInEarthOrientation()->leaps);
  if (!read) return Failure{"cannot read " + name + ": " + read.message()};
  return std::shared_ptr<const EarthOrientation>(
      std::make_shared<const EarthOrientation>(std::move(*read)));
}

}  // namespace korvel::passes
