// What --sat finds besides catalogue numbers: international designators
// ("1998-067A") and names as people type them ("iss", "zarya", "starlink-3"),
// and the names nearest a value that finds nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "passes/inputs/element_sources.h"

namespace korvel::passes {

// A --sat value made ready for matching names: upper case, no blanks.
std::string nameKey(std::string_view text);

// How a --sat value (as nameKey gives it) finds a name: as the whole name
// ignoring case and blanks, or as the beginning of one of its words (a word
// starts the name or follows a character other than a letter or digit:
// "ZARYA" in "ISS (ZARYA)", "STARLINK-3" in "STARLINK-3012").
enum class NameMatch { None, Whole, WordPrefix };
NameMatch nameMatch(std::string_view key, std::string_view name);

// True when a --sat value is an international designator ("1998-067A",
// "98067A", either case) naming the record's; one without its piece letters
// ("1998-067") names every piece of the launch.
bool designatorMatches(std::string_view wanted, const ElementRecord& record);

// Up to `count` different names of the records nearest the value, nearest
// first (edit distance over nameKey, then file order).
std::vector<std::string> nearestNames(std::string_view wanted,
                                      const std::vector<ElementRecord>& records,
                                      std::size_t count = 5);

}  // namespace korvel::passes
