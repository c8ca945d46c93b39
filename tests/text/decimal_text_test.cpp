// Numbers written into a text: the same digits as printf's "%.*f" for the
// values rows hold, exact ties and values next to them, the sign of zero
// dropped, and the numbers too large for the integer path.
#include "text/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace korvel::passes {
namespace {

std::string printed(double value, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string fixedText(double value, int decimals) {
  std::string out = "x";  // appended, not replaced
  appendFixed(out, value, decimals);
  return out.substr(1);
}

TEST(DecimalText, FixedGivesPrintfsDigits) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.12"},      // exact tie: to even
      {0.375, 2, "0.38"},      //
      {2.5, 0, "2"},           //
      {3.5, 0, "4"},           //
      {-0.125, 2, "-0.12"},    //
      {0.005, 2, "0.01"},      // just above the half in binary
      {1.005, 2, "1.00"},      // just below it
      {-0.004, 2, "0.00"},     // no "-0.00"
      {-0.0, 1, "0.0"},        //
      {359.996, 2, "360.00"},  //
      {216.978766, 6, "216.978766"},
      {1e300, 2, ""},  // through to_chars
      {12345678901234567.0, 1, "12345678901234568.0"},
  };
  for (const auto& c : cases) {
    const std::string want = *c.text ? c.text : printed(c.value, c.decimals);
    EXPECT_EQ(fixedText(c.value, c.decimals), want) << c.value << " " << c.decimals;
    EXPECT_EQ(printed(c.value, c.decimals), want) << c.value << " " << c.decimals;
  }
}

TEST(DecimalText, FixedAgreesWithPrintfOnManyValues) {
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> magnitude(-9, 14);
  int wrong = 0;
  for (int i = 0; i < 200000; ++i) {
    const int decimals = i % 9;
    double value = std::pow(10.0, magnitude(random)) * (i % 3 == 0 ? -1 : 1);
    // Values on and next to the halves of the last digit.
    if (i % 4 == 1) value = (std::round(value * 100) + 0.5) / std::pow(10.0, decimals);
    if (i % 4 == 2) value = std::nextafter(value, 0.0);
    if (fixedText(value, decimals) != printed(value, decimals) && ++wrong < 10)
      ADD_FAILURE() << value << " " << decimals << ": " << fixedText(value, decimals);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(DecimalText, Integers) {
  for (const long long v : {0LL, -1LL, 216978766LL, -9223372036854775807LL - 1}) {
    std::string out;
    appendInteger(out, v);
    EXPECT_EQ(out, std::to_string(v));
  }
}

}  // namespace
}  // namespace korvel::passes
