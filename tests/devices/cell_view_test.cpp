#include "textio/devices/cell_view.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace korvel {
namespace {

TEST(Cp437Glyph, KnownCodes) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {13, U'\u266A'},  {27, U'\u2190'},
      {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
      {128, U'\u00C7'}, {130, U'\u00E9'}, {155, U'\u00A2'}, {171, U'\u00BD'}, {176, U'\u2591'},
      {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {219, U'\u2588'}, {224, U'\u03B1'},
      {227, U'\u03C0'}, {248, U'\u00B0'}, {251, U'\u221A'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
}

// No code reaches a terminal as a control character, and no two codes look
// alike (a slip in the table shows up as a duplicate).
TEST(Cp437Glyph, NoControlCharactersAndNoDuplicates) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    char32_t g = cp437Glyph(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "code " << code;
    EXPECT_TRUE(seen.insert(g).second) << "code " << code;
  }
}

// A typed character gives back the code that shows it; control glyphs and
// characters outside the code page give none.
TEST(Cp437CodeOf, TypedCharactersGiveTheirCodes) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    EXPECT_EQ(cp437CodeOf(cp437Glyph(static_cast<std::uint8_t>(code))), code);
  }
  for (char32_t c : {U'\x1b', U'\u263A', U'\u2302', U'\u20AC', U'\U0001F600'})
    EXPECT_EQ(cp437CodeOf(c), 0) << static_cast<unsigned>(c);
}

TEST(ViewCell, TextModeShowsCodeAndColour) {
  Screen s;
  setColour(s, 12);
  writeText(s, "\x82\x01");
  EXPECT_EQ(viewCell(s, 1, 1), (ViewCell{U'\u00E9', 12}));
  EXPECT_EQ(viewCell(s, 1, 2), (ViewCell{U'\u263A', 12}));
  EXPECT_EQ(viewCell(s, 1, 3), (ViewCell{U' ', 7}));
}

TEST(AppendUtf8, EncodesEveryLength) {
  struct Case {
    char32_t c;
    std::string bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u2591', "\xE2\x96\x91"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendUtf8(out, c.c);
    EXPECT_EQ(out, c.bytes);
  }
}

// A terminal that shows only ASCII gets a printable stand-in for every glyph
// the view draws: each code of the code page and each braille cell.
TEST(AsciiStandIn, EveryGlyphBecomesPrintableAscii) {
  std::vector<char32_t> glyphs;
  for (int code = 0; code < 256; ++code)
    glyphs.push_back(cp437Glyph(static_cast<std::uint8_t>(code)));
  for (char32_t c = 0x2800; c <= 0x28FF; ++c) glyphs.push_back(c);
  for (char32_t g : glyphs) {
    const char a = asciiStandIn(g);
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << static_cast<unsigned>(g);
  }
  struct Case {
    char32_t glyph;
    char standIn;
  };
  const Case cases[] = {
      {U'A', 'A'},
      {U'~', '~'},
      {U'\u00E9', 'e'},
      {U'\u00C7', 'C'},
      {U'\u00B0', 'o'},
      {U'\u00BD', '/'},
      {U'\u2591', '.'},
      {U'\u2502', '|'},
      {U'\u2500', '-'},
      {U'\u253C', '+'},
      {U'\u2550', '='},
      {U'\u2588', '#'},
      {U'\u03C0', 'p'},
      {U'\u2192', '>'},
      {U'\u263A', 'o'},
      {U'\u20AC', '?'},
      // Braille: no dots, one dot, a dot row, a dot column, a crossing, full.
      {U'\u2800', ' '},
      {U'\u2880', '.'},
      {U'\u2809', '-'},
      {U'\u28B8', '|'},
      {U'\u284F', '+'},
      {U'\u28FF', '#'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(asciiStandIn(c.glyph), c.standIn) << static_cast<unsigned>(c.glyph);
}

}  // namespace
}  // namespace korvel
