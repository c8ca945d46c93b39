// The digit form of a value: its exact binary value rounded half-up to 16
// significant digits, as 0.d1d2...dn x 10^point. Shared by the number text
// and the fixed-width fields.
#pragma once

#include "textio/numbers.h"

namespace korvel {

struct DigitForm {
  bool negative = false;
  char digits[17] = {};  // d1..dn as characters; d1 is never '0' unless zero
  int count = 0;         // n, 1..16
  int point = 0;         // p: digits before the decimal point
};

// Zero (also negative zero) gives the digit "0", point 1, not negative.
DigitForm digitForm(Double value);

// Keeps the first `keep` digits (keep >= 1), rounding half-up on the first
// dropped digit; a carry out of d1 leaves "1" with the point one higher.
// Trailing zeros are removed.
void roundDigits(DigitForm& d, int keep);

}  // namespace korvel
