// Catalogue numbers in every form they come in, and the forms written.
#include <gtest/gtest.h>

#include "sgp4/catalog_number.h"

namespace korvel::sgp4 {
namespace {

TEST(CatalogNumber, ReadsDigitsAndAlpha5) {
  const struct {
    const char* text;
    long number;  // -1: not a catalogue number
  } cases[] = {
      {"5", 5},          {"00005", 5},       {"  25544 ", 25544},
      {"99999", 99999},  {"A0000", 100000},  {"B5544", 115544},
      {"H9999", 179999}, {"J0000", 180000},  {"P0000", 230000},
      {"Z9999", 339999}, {"115544", 115544}, {"999999999", 999999999},
      {"I0000", -1},     {"O1234", -1},      {"b5544", -1},
      {"B554", -1},      {"B55444", -1},     {"1000000000", -1},
      {"", -1},          {"25 44", -1},      {"-5", -1},
      {"5A", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<long> n = catalogNumberOf(c.text);
    if (c.number < 0)
      EXPECT_FALSE(n);
    else
      EXPECT_EQ(n, c.number);
  }
}

TEST(CatalogNumber, WritesFiveDigitsBelowOneHundredThousandAndAllAbove) {
  const struct {
    long number;
    const char* printed;
    const char* five;
  } cases[] = {
      {0, "00000", "00000"},       {5, "00005", "00005"},       {99999, "99999", "99999"},
      {100000, "100000", "A0000"}, {115544, "115544", "B5544"}, {180000, "180000", "J0000"},
      {339999, "339999", "Z9999"}, {340000, "340000", ""},      {999999999, "999999999", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(catalogText(c.number), c.printed);
    EXPECT_EQ(fiveCharacterCatalog(c.number), c.five);
    // From 340000 on there is no five-character form to read back.
    if (*c.five) {
      EXPECT_EQ(catalogNumberOf(c.five), c.number);
    }
  }
}

}  // namespace
}  // namespace korvel::sgp4
