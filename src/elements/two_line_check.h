// The checks a two-line element set passes before the import applies it, so
// that a damaged file never overwrites good elements.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// Why the set of `lineOne` and `lineTwo` cannot be used, such as "bad
// checksum in line 2"; empty when it can. Both lines must be long enough for
// every field the import reads (68 columns; a checksum digit in column 69,
// when there is one, must match), carry the same catalog number, hold a
// number in every field read, a mean motion above 0 and below 20
// revolutions a day and an eccentricity below 1.
std::string twoLineSetFault(std::string_view lineOne, std::string_view lineTwo);

}  // namespace korvel
