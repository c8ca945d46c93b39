// Catalogue numbers as integers, whatever form they are written in: plain
// digits, or the Alpha-5 form of two-line sets for 100000 to 339999 (a
// letter for the ten-thousands from A = 10 to Z = 33, I and O skipped,
// then four digits: "A0000" is 100000, "B5544" is 115544).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::sgp4 {

constexpr long LARGEST_CATALOG_NUMBER = 999999999;
constexpr long LARGEST_ALPHA5_NUMBER = 339999;

// The number of a text of one to nine digits (blanks around it and leading
// zeros allowed) or of an Alpha-5 text; empty for anything else.
std::optional<long> catalogNumberOf(std::string_view text);

// The number as the program prints it: zero-padded to five digits below
// 100000 ("00005"), all its digits above ("115544"), never Alpha-5.
std::string catalogText(long number);

// The five characters a two-line set or an element file's catalogue field
// holds: five digits below 100000, Alpha-5 up to 339999; empty above.
std::string fiveCharacterCatalog(long number);

}  // namespace korvel::sgp4
