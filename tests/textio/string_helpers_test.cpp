/*
 * Pins down the string helpers at their edges: positions count from 1, lengths beyond the text are
 * cut to what is there, and negative counts raise a run-time error. Text is handled as plain
 * bytes, so codes above 127 are neither changed by capitalise nor compared as negative numbers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "textio/run_time_error.h"
#include "textio/string_helpers.h"

namespace korvel {
namespace {

TEST(StringHelpers, Results) {
  EXPECT_EQ(capitalise("abc xyz 09 \xe4{"), "ABC XYZ 09 \xe4{");
  // Just blanks are trimmed; a tab stays and also shields the blanks behind it.
  EXPECT_EQ(trimLeft("  \ta b  "), "\ta b  ");
  EXPECT_EQ(trimRight("  a b\t  "), "  a b\t");
  EXPECT_EQ(trimLeft("   "), "");
  EXPECT_EQ(trimRight(""), "");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(3), "   ");

  EXPECT_EQ(left("ISS (ZARYA)", 3), "ISS");
  EXPECT_EQ(left("abc", 10), "abc");
  EXPECT_EQ(left("abc", 0), "");
  EXPECT_EQ(right("25544U", 1), "U");
  EXPECT_EQ(right("abc", 10), "abc");
  EXPECT_EQ(right("abc", 0), "");

  // Position 3 with length 5 takes characters 3 to 7. A start past the end gives an empty string,
  // not an error.
  EXPECT_EQ(middle("1 25544U 98067A", 3, 5), "25544");
  EXPECT_EQ(middle("abc", 2), "bc");
  EXPECT_EQ(middle("abc", 2, 32767), "bc");
  EXPECT_EQ(middle("abc", 3, 10), "c");
  EXPECT_EQ(middle("abc", 4, 1), "");
  EXPECT_EQ(middle("abc", 99), "");
  EXPECT_EQ(middle("abc", 1, 0), "");

  // 0 means not found. Empty text to find is found at 1, except in an empty string, where the
  // result is 0.
  EXPECT_EQ(find("Satellite: ISS", ":"), 10);
  EXPECT_EQ(find("abcabc", "c"), 3);
  EXPECT_EQ(find("abc", "C"), 0);
  EXPECT_EQ(find("abc", "abcd"), 0);
  EXPECT_EQ(find("", "a"), 0);
  EXPECT_EQ(find("", ""), 0);
  EXPECT_EQ(find("abc", ""), 1);
}

TEST(StringHelpers, CompareIsUnsignedBytewise) {
  EXPECT_EQ(compare("abc", "abc"), 0);
  EXPECT_LT(compare("ab", "abc"), 0);
  EXPECT_GT(compare("abc", "ab"), 0);
  EXPECT_LT(compare("", "a"), 0);
  EXPECT_LT(compare("B", "a"), 0);
  EXPECT_GT(compare("\xe4", "z"), 0);  // byte 228 sorts after 'z'
  // The explicit length keeps the zero byte in the view, so the two differ in length.
  EXPECT_NE(compare(std::string_view("a\0", 2), "a"), 0);
}

// A start of 0 is an error too, as positions begin at 1.
TEST(StringHelpers, ErrorsAreIllegalFunctionCall) {
  const std::function<void()> calls[] = {
      [] { blanks(-1); },          [] { left("abc", -1); },      [] { right("abc", -1); },
      [] { middle("abc", 0, 1); }, [] { middle("abc", 1, -1); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.text, errors::ILLEGAL_FUNCTION_CALL);
    }
  }
}

}  // namespace
}  // namespace korvel
