// The two number kinds of the system and the whole-number conversions.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvel {

// How a number is held, and so how it is written. Declared before the two
// kinds' types, whose names its scoped enumerators share, so that neither
// hides the other.
enum class NumberKind { Single, Double };

using Single = float;
using Double = double;

// A number together with its kind, for print items and record items.
struct Number {
  Double value;
  NumberKind kind;
};

inline Number single(Single v) { return {v, NumberKind::Single}; }
inline Number dbl(Double v) { return {v, NumberKind::Double}; }

// Nearest whole number, halves to the even neighbour; 16-bit result.
std::int16_t roundToWhole(Double v);
// Nearest whole number, halves to even, without the 16-bit cut.
std::int32_t roundToWhole32(Double v);

}  // namespace korvel
