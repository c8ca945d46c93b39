/*
 * Reads catalogue numbers written as digits or in Alpha-5 into one integer, and writes that
 * integer back either as plain digits or as a five-character field.
 */
#include "sgp4/catalog_number.h"

namespace korvel::sgp4 {
namespace {

// The Alpha-5 letters in order of their values 10, 11, ... 33.
constexpr std::string_view ALPHA5_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<long> digitsValue(std::string_view s) {
  if (s.empty()) return std::nullopt;
  long value = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > LARGEST_CATALOG_NUMBER) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<long> catalogNumberOf(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.size() == 5 && !isDigit(text.front())) {
    const std::size_t letter = ALPHA5_LETTERS.find(text.front());
    const std::optional<long> rest = digitsValue(text.substr(1));
    if (letter == std::string_view::npos || !rest) return std::nullopt;
    // "B5544": B is at index 1, so (1 + 10) * 10000 + 5544 = 115544.
    return (static_cast<long>(letter) + 10) * 10000 + *rest;
  }
  return digitsValue(text);
}

std::string catalogText(long number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return digits;
}

std::string fiveCharacterCatalog(long number) {
  if (number < 0 || number > LARGEST_ALPHA5_NUMBER) return {};
  if (number < 100000) return catalogText(number);
  // The limit checked above keeps this index within the letters: 339999 gives 33 - 10 = 23, the Z.
  const auto letter = static_cast<std::size_t>(number / 10000 - 10);
  std::string digits = std::to_string(number % 10000);
  // 100005 leaves "5", which must become "0005" to give "A0005".
  digits.insert(0, 4 - digits.size(), '0');
  return ALPHA5_LETTERS[letter] + digits;
}

}  // namespace korvel::sgp4
