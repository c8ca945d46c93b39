#include "textio/numbers.h"

#include <climits>
#include <cstdint>

namespace korvel {

std::int32_t roundToWhole32(Double v) {
  if (!(std::fabs(v) < 2147483647.0)) return v > 0 ? INT32_MAX : (v < 0 ? INT32_MIN : 0);
  return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int16_t roundToWhole(Double v) {
  // No range check: the low 16 bits of the rounded value.
  if (!(std::fabs(v) < 9.0e18)) return 0;
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::int64_t>(std::nearbyint(v)) & 0xFFFF));
}

}  // namespace korvel
