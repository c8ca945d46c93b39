#include "textio/parse_number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "textio/run_time_error.h"

namespace korvel {

namespace {

// Reads a text the way numbers are read: blanks, tabs, carriage returns and
// line feeds are skipped wherever they stand, letters compare as capitals.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  char peek() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
    if (at >= text.size()) return '\0';
    const char c = text[at];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  void take() { ++at; }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
  int v = -1;
  if (isDigit(c))
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v >= 0 && v < base ? v : -1;
}

// The type character where reading stopped, taken as part of the number.
char takeSuffix(Reader& r) {
  const char c = r.peek();
  if (c == '#' || c == '!' || c == '%' || c == '&') {
    r.take();
    return c;
  }
  return '\0';
}

void checkWholeSuffix(char suffix, Double value) {
  if (suffix == '%' && (value != std::trunc(value) || value < -32768.0 || value > 32767.0))
    raiseError(errors::TYPE_MISMATCH);
}

// "&H" hexadecimal, "&O" or "&" octal: a whole number.
Double parseRadix(Reader& r) {
  r.take();  // '&'
  int base = 8;
  const char c = r.peek();
  if (c == 'H') {
    base = 16;
    r.take();
  } else if (c == 'O') {
    r.take();
  }
  Double value = 0;
  for (int d; (d = digitValue(r.peek(), base)) >= 0; r.take()) value = value * base + d;
  checkWholeSuffix(takeSuffix(r), value);
  return value;
}

}  // namespace

Double parseNumber(std::string_view text) {
  Reader r{text};
  if (r.peek() == '&') return parseRadix(r);

  // The number is gathered into a clean decimal text, converted exactly.
  std::string clean;
  clean.reserve(text.size() + 16);
  char c = r.peek();
  if (c == '+' || c == '-') {
    if (c == '-') clean.push_back('-');
    r.take();
  }
  bool anyDigit = false, point = false;
  int integerDigits = 0;  // digits before the point
  int firstNonZero = -1;  // index among all digits of the first non-zero one
  int digitCount = 0;
  for (;; r.take()) {
    c = r.peek();
    if (isDigit(c)) {
      anyDigit = true;
      if (c != '0' && firstNonZero < 0) firstNonZero = digitCount;
      ++digitCount;
      if (!point) ++integerDigits;
      clean.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      clean.push_back('.');
    } else {
      break;
    }
  }
  bool exponentLetter = false;
  long exponent = 0;
  if (c == 'E' || c == 'D') {
    exponentLetter = true;
    r.take();
    bool negative = false;
    c = r.peek();
    if (c == '+' || c == '-') {
      negative = c == '-';
      r.take();
    }
    for (; isDigit(c = r.peek()); r.take())
      if (exponent < 100000000) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }
  const char suffix = takeSuffix(r);

  Double value = 0;
  if (anyDigit && firstNonZero >= 0) {
    clean.push_back('e');
    clean += std::to_string(exponent);
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
      // Too large or too small for a Double: the order of magnitude tells.
      if (static_cast<long>(integerDigits - firstNonZero) + exponent > 0)
        raiseError(errors::OVERFLOW);
      value = 0;
    }
  }
  value += 0.0;  // no negative zero
  checkWholeSuffix(suffix, value);
  if (suffix == '&' && (point || exponentLetter)) raiseError(errors::TYPE_MISMATCH);
  return value;
}

}  // namespace korvel
