/*
 * Checks the Double that parseNumber makes of a text. Text it accepts, even text with no number in
 * it, must give an exact value, while text out of range or at odds with its type suffix must raise
 * a RunTimeError. One test also reads back what numberText writes, so a change of that format can
 * fail here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

struct ParseCase {
  const char* text;
  Double value;
};

TEST(ParseNumber, Table) {
  // Blanks, tabs and line ends are dropped even between digits, so "1 25544U" gives 125544 and
  // only the U stops it. "&18" gives 1 because 8 is no octal digit.
  const ParseCase cases[] = {
      {"", 0},
      {"ABC", 0},
      {".", 0},
      {"-", 0},
      {"39", 39},
      {" -3.5", -3.5},
      {"+2.25", 2.25},
      {"1 2", 12},
      {"1\t2\r\n3", 123},
      {"12345-4", 12345},
      {"27.1000 deg", 27.1},
      {"1.5e3", 1500},
      {"1.5E+3", 1500},
      {"25D-1", 2.5},
      {"2.5d", 2.5},
      {"1E", 1},
      {"1E+", 1},
      {"- 4 . 5", -4.5},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1 25544U", 125544},
      {"0.0001234", 0.0001234},
      {"  98.7654  ", 98.7654},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&O17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&H", 0},
      {"12#", 12},
      {"12!x", 12},
      {"12%", 12},
      {"-32768%", -32768},
      {"12&", 12},
      {"1e-400", 0},
      {"0e999999999999", 0},
      {"1.7976931348623157e308", std::numeric_limits<Double>::max()},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumber, IsTheExactlyRoundedDouble) {
  // Decimals that need every digit to round right.
  EXPECT_EQ(parseNumber("0.1"), 0.1);
  EXPECT_EQ(parseNumber("1.0000000000000002"), 1.0000000000000002);
  EXPECT_EQ(parseNumber("2.2250738585072011e-308"), 2.2250738585072011e-308);
  // 2^53 + 1 lies halfway between two Doubles; the tie goes to the even one.
  EXPECT_EQ(parseNumber("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(parseNumber("15.48881556"), 15.48881556);
  // A written Double reads back as the nearest Double of its 16 digits.
  for (Double v : {1.0 / 3.0, 25544.123456789012, 0.00012345678901234567, 1e-12, -7.25e100}) {
    std::string text = numberText(v, NumberKind::Double);
    // Parsed before the loop below rewrites the text: parseNumber must see the D exponent, which
    // std::stod does not know.
    const Double read = parseNumber(text);
    for (char& c : text)
      if (c == 'D') c = 'e';
    EXPECT_EQ(read, std::stod(text)) << text;
  }
  // 0.0 and -0.0 compare equal, so the sign bit has to be tested.
  EXPECT_FALSE(std::signbit(parseNumber("-0")));
}

TEST(ParseNumber, Errors) {
  // The limits of % are exact: -32768% passes in the table above, -32769 % fails here.
  const struct {
    const char* text;
    std::string_view error;
  } cases[] = {
      {"1e309", errors::OVERFLOW},
      {"-1D400", errors::OVERFLOW},
      {"1e99999999999999999999", errors::OVERFLOW},
      {"1.5%", errors::TYPE_MISMATCH},
      {"32768%", errors::TYPE_MISMATCH},
      {"-32769 %", errors::TYPE_MISMATCH},
      {"&HFFFF%", errors::TYPE_MISMATCH},
      {"1.5&", errors::TYPE_MISMATCH},
      {"1E3&", errors::TYPE_MISMATCH},
  };
  for (const auto& c : cases) {
    try {
      parseNumber(c.text);
      ADD_FAILURE() << c.text << " gave no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.text, c.error) << c.text;
    }
  }
}

}  // namespace
}  // namespace korvel
