#include "text/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvel::passes {

std::optional<double> decimalNumber(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

namespace {

constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// Below this every integer and half-integer is exact in a double.
constexpr double EXACT_HALVES = 4503599627370496.0;  // 2^52

// `value` times 10^decimals rounded to the nearest integer, ties to even, as
// the exact product would be: a first guess (the rounded product cut to an
// integer) is moved by the halves around it, compared with the exact
// product by fused multiply-adds, whose sign is that of the exact
// difference.
double scaledNearest(double value, double scale) {
  double n = static_cast<double>(static_cast<long long>(value * scale));
  while (std::fma(value, scale, -(n + 0.5)) > 0) n += 1;
  while (std::fma(value, scale, -(n - 0.5)) < 0) n -= 1;
  if ((static_cast<long long>(n) & 1) == 0) return n;
  if (std::fma(value, scale, -(n + 0.5)) == 0) return n + 1;
  if (std::fma(value, scale, -(n - 0.5)) == 0) return n - 1;
  return n;
}

}  // namespace

// The digits are those of printf's "%.*f" (and to_chars): the exact binary
// value correctly rounded. Small decimals of moderate numbers, which rows are
// made of, are done by integer arithmetic; the rest by to_chars.
void appendFixed(std::string& out, double value, int decimals) {
  const bool small = decimals >= 0 && decimals <= 8;
  const double scale = small ? POWERS_OF_TEN[decimals] : 0;
  if (small && std::fabs(value) * scale < EXACT_HALVES / 4) {
    const double n = scaledNearest(value, scale);
    auto digits = static_cast<unsigned long long>(std::fabs(n));
    char text[32];
    char* p = text + sizeof text;
    for (int i = 0; i < decimals; ++i) {
      *--p = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + digits % 10);
      digits /= 10;
    } while (digits != 0);
    if (n < 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(text + sizeof text - p));
    return;
  }
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  const char* from = text;
  if (text[0] == '-') {
    const bool zero = std::all_of(text + 1, r.ptr, [](char c) { return c == '0' || c == '.'; });
    if (zero) ++from;
  }
  out.append(from, static_cast<std::size_t>(r.ptr - from));
}

void appendInteger(std::string& out, long long value) {
  char text[24];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  out.append(text, static_cast<std::size_t>(r.ptr - text));
}

}  // namespace korvel::passes
