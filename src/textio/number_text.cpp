/*
 * Turns a number into text in two steps: digitForm and roundDigits give the digits and the place
 * of the point, then numberText lays them out in plain or exponent form. Zero, NaN and infinities
 * return before that.
 */
#include "textio/number_text.h"

#include <cmath>
#include <cstring>

#include "textio/digit_form.h"

namespace korvel {

std::string numberText(Double value, NumberKind kind) {
  if (value == 0) return " 0";
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  const int limit = kind == NumberKind::Single ? 7 : 16;
  DigitForm d = digitForm(value);
  roundDigits(d, limit);
  const int n = d.count, p = d.point;

  char out[40];
  char* o = out;
  *o++ = d.negative ? '-' : ' ';
  // p counts the digits before the point: 123.45 has n = 5 and p = 3. A Single of 10000000 has p =
  // 8, above its limit of 7, and becomes 1E+07.
  if (p <= limit && n - p <= limit) {
    if (p <= 0) {
      *o++ = '.';
      // For .05, p is -1, so one zero goes between the point and the 5.
      for (int i = 0; i < -p; ++i) *o++ = '0';
      std::memcpy(o, d.digits, static_cast<std::size_t>(n));
      o += n;
    } else if (p < n) {
      std::memcpy(o, d.digits, static_cast<std::size_t>(p));
      o += p;
      *o++ = '.';
      std::memcpy(o, d.digits + p, static_cast<std::size_t>(n - p));
      o += n - p;
    } else {
      std::memcpy(o, d.digits, static_cast<std::size_t>(n));
      o += n;
      for (int i = 0; i < p - n; ++i) *o++ = '0';
    }
  } else {
    *o++ = d.digits[0];
    if (n > 1) {
      *o++ = '.';
      std::memcpy(o, d.digits + 1, static_cast<std::size_t>(n - 1));
      o += n - 1;
    }
    *o++ = kind == NumberKind::Single ? 'E' : 'D';
    int exponent = p - 1;
    *o++ = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    if (exponent >= 100) *o++ = static_cast<char>('0' + exponent / 100);
    *o++ = static_cast<char>('0' + exponent / 10 % 10);
    *o++ = static_cast<char>('0' + exponent % 10);
  }
  return std::string(out, o);
}

}  // namespace korvel
