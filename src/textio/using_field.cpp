/*
 * A value is split into decimal digits and a point position, rounded to the pattern's decimals,
 * and then laid out to the pattern's width. Rounding comes first because it can change both the
 * sign and the number of integer digits, on which the width test rests. A value that does not fit
 * is marked with % and written wider than the pattern.
 */
#include "textio/using_field.h"

#include <string>

#include "textio/digit_form.h"

namespace korvel {

namespace {

// The digit of the place 10^place (place 0 = units), or '0' outside the digits.
char digitAt(const DigitForm& d, int place) {
  // For 12.5 the digits are 125 and point is 2: place 0 gives index 1, the 2, and place -1 gives
  // index 2, the 5.
  const int index = d.point - 1 - place;  // 0-based index into d1..dn
  return index >= 0 && index < d.count ? d.digits[index] : '0';
}

}  // namespace

std::string usingField(Double value, NumberKind kind, std::string_view pattern) {
  // The pattern's integer positions and decimals ("##", "####.####").
  const std::size_t dot = pattern.find('.');
  const int positions = static_cast<int>(dot == std::string_view::npos ? pattern.size() : dot);
  const int decimals =
      dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);

  DigitForm d = digitForm(value);
  bool zero = d.digits[0] == '0';
  // How many leading digits survive: 12.345 under "##.##" keeps 2 + 2 = 4. Below 0 the value is
  // less than a tenth of the last place shown and becomes zero.
  const int keep = d.point + decimals;
  if (!zero) {
    if (keep < 0) {
      zero = true;
    } else if (keep == 0) {
      // The first digit lies just past the last place shown and decides alone: 0.06 under "#.#"
      // becomes 0.1, 0.04 becomes 0.
      if (d.digits[0] >= '5') {
        d.digits[0] = '1';
        d.count = 1;
        ++d.point;
      } else {
        zero = true;
      }
    } else {
      roundDigits(d, keep);
    }
  }
  if (zero) {
    // A negative value rounded to zero loses its minus, which would otherwise take up a position.
    d.negative = false;
    d.count = 0;
    d.point = 0;
  }

  const int integerDigits = d.point > 0 ? d.point : 0;
  const int needed = integerDigits + (d.negative ? 1 : 0);
  std::string out;
  out.reserve(static_cast<std::size_t>(needed + decimals + 8));
  if (needed > positions) {
    out.push_back('%');
    // Up to 4 positions too many, the digits follow the mark in full: 123 under "##" gives %123.
    if (needed - positions > 4) {
      // Far too wide: the number in exponent form, with the digits of its kind.
      DigitForm e = digitForm(value);
      // Starts again from the value, since d has been rounded to the pattern.
      roundDigits(e, kind == NumberKind::Single ? 7 : 16);
      if (e.negative) out.push_back('-');
      out.push_back(e.digits[0]);
      if (e.count > 1) {
        out.push_back('.');
        out.append(e.digits + 1, static_cast<std::size_t>(e.count - 1));
      }
      out.push_back(kind == NumberKind::Single ? 'E' : 'D');
      const int exponent = e.point - 1;
      out.push_back(exponent < 0 ? '-' : '+');
      const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
      if (digits.size() < 2) out.push_back('0');
      out += digits;
      return out;
    }
  } else {
    int free = positions - needed;
    // The zero before the point needs a position of its own: 0.5 under "##.#" gives one blank and
    // 0.5, but -0.5 under "#.#" gives -.5.
    if (integerDigits == 0 && free >= 1) --free;
    out.append(static_cast<std::size_t>(free), ' ');
  }
  if (d.negative) out.push_back('-');
  if (integerDigits == 0) {
    if (needed < positions) out.push_back('0');
  } else {
    for (int place = integerDigits - 1; place >= 0; --place) out.push_back(digitAt(d, place));
  }
  if (dot != std::string_view::npos) {
    out.push_back('.');
    for (int place = -1; place >= -decimals; --place) out.push_back(digitAt(d, place));
  }
  return out;
}

}  // namespace korvel
