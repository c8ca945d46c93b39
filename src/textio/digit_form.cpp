// The digit form of a value: 16 significant digits rounded half-up from the
// exact binary value, and the rounding to fewer digits.
#include "textio/digit_form.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {

void dropTrailingZeros(DigitForm& d) {
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// The decimal exponent after the 'e' of a scientific text.
int exponentOf(const char* e, const char* end) {
  int value = 0;
  bool negative = false;
  ++e;  // 'e'
  if (e < end && (*e == '-' || *e == '+')) negative = *e++ == '-';
  for (; e < end; ++e) value = value * 10 + (*e - '0');
  return negative ? -value : value;
}

}  // namespace

DigitForm digitForm(Double value) {
  DigitForm d;
  if (value == 0 || !std::isfinite(value)) {
    d.digits[0] = '0';
    d.count = 1;
    d.point = 1;
    return d;
  }
  d.negative = value < 0;
  const Double magnitude = std::fabs(value);

  // 21 correctly rounded significant digits decide the half-up rounding at
  // 16 digits, except when digits 17 to 21 read exactly 50000: then the
  // exact expansion (at most 767 significant digits) decides.
  char text[800];
  auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 20);
  const char* rest = text + 17;  // digits 17..21 ("d.ddd..." has the point at 1)
  bool up;
  if (std::memcmp(rest, "50000", 5) == 0) {
    result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 780);
    up = text[17] >= '5';
  } else {
    up = std::memcmp(rest, "50000", 5) > 0;
  }
  const char* e =
      static_cast<const char*>(std::memchr(text, 'e', static_cast<std::size_t>(result.ptr - text)));
  d.point = exponentOf(e, result.ptr) + 1;
  d.digits[0] = text[0];
  std::memcpy(d.digits + 1, text + 2, 15);
  d.count = 16;
  if (up) {
    int i = 15;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  dropTrailingZeros(d);
  return d;
}

void roundDigits(DigitForm& d, int keep) {
  if (keep >= d.count) return;
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      ++d.point;
      return;
    }
    ++d.digits[i];
  }
  dropTrailingZeros(d);
}

}  // namespace korvel
