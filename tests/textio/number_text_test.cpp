#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "textio/number_text.h"
#include "textio/using_field.h"

namespace korvel {
namespace {

struct NumberCase {
  Double value;
  NumberKind kind;
  const char* text;
};

constexpr NumberKind S = NumberKind::Single;
constexpr NumberKind D = NumberKind::Double;

// Single values are given as the float the program holds.
Double f(float v) { return v; }

TEST(NumberText, Table) {
  const NumberCase cases[] = {
      {f(39), S, " 39"},
      {f(76.5f), S, " 76.5"},
      {f(-3.25f), S, "-3.25"},
      {f(0.5f), S, " .5"},
      {f(1.0f / 3.0f), S, " .3333333"},
      {f(2.0f / 3.0f), S, " .6666667"},
      {f(0.0000001f), S, " .0000001"},
      {f(0.00000015f), S, " 1.5E-07"},
      {f(0.0123456f), S, " .0123456"},
      {f(0.001234567f), S, " 1.234567E-03"},
      {f(0.01234567f), S, " 1.234567E-02"},
      {f(1000000), S, " 1000000"},
      {f(10000000), S, " 1E+07"},
      {f(12345678), S, " 1.234568E+07"},
      {1.0 / 3.0, D, " .3333333333333333"},
      {1.0e20, D, " 1D+20"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(numberText(c.value, c.kind), c.text) << c.text;
}

TEST(NumberText, EdgeCases) {
  const NumberCase cases[] = {
      // Zero, also negative zero, is " 0"; no blank before a "-".
      {0.0, S, " 0"},
      {-0.0, S, " 0"},
      {-0.0, D, " 0"},
      {f(-45.5f), S, "-45.5"},
      // Plain forms: no "0" before the point, zeros up to the point.
      {f(0.05f), S, " .05"},
      {f(100), S, " 100"},
      {f(0.01f), S, " .01"},
      // The exponent has at least two digits; a third only from 100 on.
      {f(1.5e-7f), S, " 1.5E-07"},
      {1e100, D, " 1D+100"},
      {1e-300, D, " 1D-300"},
      {-2.5e-20, D, "-2.5D-20"},
      {1e15, D, " 1000000000000000"},
      {1e16, D, " 1D+16"},
      {1e-16, D, " .0000000000000001"},
      {1.5e-16, D, " 1.5D-16"},
      // Rounding to seven digits carries into a new leading digit.
      {9.9999996, S, " 10"},
      {0.99999996, S, " 1"},
      {f(999999.9375f), S, " 999999.9"},
      // The float is widened exactly: 0.1f is 0.100000001490116...
      {f(0.1f), S, " .1"},
      {f(0.1f), D, " .1000000014901161"},
      {f(1234.56789f), D, " 1234.56787109375"},
      // Half-up at 16 digits on the exact binary value: the tie
      // 1234567890123456.5 goes up (to even would keep ...456).
      {1234567890123456.5, D, " 1234567890123457"},
      {1234567890123456.25, D, " 1234567890123456"},
      {-1234567890123456.5, D, "-1234567890123457"},
      // The largest and smallest magnitudes.
      {std::numeric_limits<Double>::max(), D, " 1.797693134862316D+308"},
      {std::numeric_limits<Double>::denorm_min(), D, " 4.940656458412465D-324"},
      {f(std::numeric_limits<Single>::max()), S, " 3.402823E+38"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(numberText(c.value, c.kind), c.text) << c.text;
}

TEST(NumberText, SingleOverloadsAgree) {
  EXPECT_EQ(numberText(76.5f), " 76.5");
  EXPECT_EQ(numberText(single(-3.25f)), "-3.25");
  EXPECT_EQ(numberText(dbl(1.0 / 3.0)), " .3333333333333333");
}

struct FieldCase {
  const char* pattern;
  Double value;
  NumberKind kind;
  const char* text;
};

TEST(UsingField, Table) {
  const FieldCase cases[] = {
      {"##", 5, S, " 5"},
      {"##", 5.5, S, " 6"},
      {"##", 2.5, S, " 3"},
      {"##", 0.4, S, " 0"},
      {"##", -5, S, "-5"},
      {"##", 123, S, "%123"},
      {"####.####", f(98.7654f), S, "  98.7654"},
      {"####.####", f(1234.56789f), S, "1234.5679"},
      {"####.####", 0.5, S, "   0.5000"},
      {"####.####", -0.5, S, "  -0.5000"},
      {"####.####", 0, S, "   0.0000"},
      {"####.####", f(0.00006f), S, "   0.0001"},
      {"####.####", f(12345.678f), S, "%12345.6777"},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(usingField(c.value, c.kind, c.pattern), c.text) << c.pattern << " " << c.text;
}

TEST(UsingField, EdgeCases) {
  const FieldCase cases[] = {
      {"##", 99.5, S, "%100"},
      {"####.####", f(-9999.99999f), S, "%-10000.0000"},
      {"##", 10, S, "10"},
      {"##", 29, S, "29"},
      {"##", -12, S, "%-12"},
      {"##", 0.5, S, " 1"},
      {"##", 0.04, S, " 0"},
      // Below half of the last decimal the value becomes 0, sign and all.
      {"####.####", 0.00004, S, "   0.0000"},
      {"####.####", -0.00004, S, "   0.0000"},
      {"####.####", 0.00005, D, "   0.0001"},
      {"####.####", 1e-9, D, "   0.0000"},
      {"####.####", -9999.5, S, "%-9999.5000"},
      {"####.####", 9999.99996, D, "%10000.0000"},
      // Exactly 9999.99994999999944...: below the half of the last decimal.
      {"####.####", 9999.99995, D, "9999.9999"},
      // The digits come from the value itself, not from seven digits of it.
      {"####.####", f(5.00005f), S, "   5.0001"},
      {"####.####", 123.4, D, " 123.4000"},
      // Far too wide: "%" and an exponent form.
      {"##", 1234567, S, "%1.234567E+06"},
      {"####.####", 1e20, D, "%1D+20"},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(usingField(c.value, c.kind, c.pattern), c.text) << c.pattern << " " << c.text;
}

}  // namespace
}  // namespace korvel
