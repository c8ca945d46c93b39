// What may reach a terminal from a file: printable text passes, control
// characters and malformed UTF-8 become "?".
#include "text/printable_text.h"

#include <gtest/gtest.h>

namespace korvel::passes {
namespace {

TEST(PrintableText, ControlsAndBadBytesBecomeQuestionMarks) {
  const struct {
    std::string_view in;
    const char* out;
  } cases[] = {
      {"ISS (ZARYA)", "ISS (ZARYA)"},
      {"\x1b[2Jwipe", "?[2Jwipe"},
      {"bell\a", "bell?"},
      {"del\x7f", "del?"},
      {"\xc2\x9b"
       "31m",
       "?31m"},                        // the C1 control sequence introducer
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes
      {"caf\xe9", "caf?"},             // Latin-1 does not
      {"\xc0\xaf", "??"},              // overlong
      {"\xed\xa0\x80", "???"},         // a surrogate
      {"\xf4\x90\x80\x80", "????"},    // past U+10FFFF
      {"\xe2\x82", "??"},              // cut short
      {std::string_view("nul\0byte", 8), "nul?byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
  EXPECT_EQ(displayWidth("caf\xc3\xa9"), 4U);
}

}  // namespace
}  // namespace korvel::passes
