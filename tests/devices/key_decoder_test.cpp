// The byte-to-key decoder on its own: bytes in, keys out, no terminal and
// no clock.
#include "textio/devices/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

using Keys = std::vector<std::string>;
using namespace std::chrono_literals;

Keys taken(KeyQueue& q) {
  Keys k(q.waiting.begin(), q.waiting.end());
  q.waiting.clear();
  return k;
}

// The keys of `bytes` fed in one piece, then a pause long enough for the
// Escape wait.
Keys keysOf(const std::string& bytes) {
  KeyDecoder d;
  KeyQueue q;
  decodeKeys(d, bytes, q);
  decodeQuiet(d, ESCAPE_WAIT, q);
  return taken(q);
}

struct Case {
  std::string bytes;
  Keys keys;
};

const Case CASES[] = {
    {"a 9~", {"a", " ", "9", "~"}},
    {"\r", {keys::ENTER}},
    {"\n", {keys::ENTER}},
    {"\r\n\r", {keys::ENTER, keys::ENTER}},
    {"\n\n", {keys::ENTER, keys::ENTER}},
    {"\x7f\b", {keys::BACKSPACE, keys::BACKSPACE}},
    {"\t", {keys::TAB}},
    {"\x03", {keys::CTRL_C}},
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {keys::UP, keys::DOWN, keys::RIGHT, keys::LEFT}},
    {"\x1bOA\x1bOH\x1bOF", {keys::UP, keys::HOME, keys::END}},
    {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {keys::HOME, keys::END, keys::HOME, keys::END, keys::HOME, keys::END}},
    {"\x1b[2~\x1b[3~", {keys::INSERT, keys::DELETE}},
    {"\x1b[1;5C\x1b[3;2~", {keys::RIGHT, keys::DELETE}},  // with modifiers
    {"\x1b[15~\x1b[Z\x1bOP\x1b[200~", {}},                // keys the program has no use for
    {"\x1b\x1b[A", {keys::ESCAPE, keys::UP}},
    {"\x1bx", {keys::ESCAPE, "x"}},                          // Alt+x
    {"\x1b", {keys::ESCAPE}},                                // alone, after the wait
    {"\x1b[1;", {keys::ESCAPE, "[", "1", ";"}},              // cut short, after the wait
    {"\x1b[" + std::string(31, '1') + "Ax", {"A", "x"}},     // a runaway sequence is dropped
    {"\xC3\xA9\xC2\xB0\xC2\xBD", {"\x82", "\xF8", "\xAB"}},  // Latin letters to code page 437
    {"\xE2\x96\x91\xCF\x80", {"\xB0", "\xE3"}},              // a shade and pi
    {"\xE2\x82\xAC\xA9", {}},                                // not in the code page; a stray byte
    {"\xC1\x81\xE0\x81\x81", {}},                            // overlong forms of ASCII
    {"\xC3"
     "A\xE2\x96"
     "B",
     {"A", "B"}},              // a lead byte cut by ASCII
    {"\xE2\x96", {}},          // an unfinished character, after the wait
    {"\x01\x1a\x00\x1c", {}},  // other control bytes
};

TEST(KeyDecoder, BytesToKeys) {
  for (const Case& c : CASES)
    EXPECT_EQ(keysOf(c.bytes), c.keys) << "bytes " << testing::PrintToString(c.bytes);
}

// Bytes arrive in any pieces a terminal's reads cut them into: the keys do
// not depend on where the cuts fall, as long as no pause comes between.
TEST(KeyDecoder, AnySplitGivesTheSameKeys) {
  for (const Case& c : CASES) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      KeyDecoder d;
      KeyQueue q;
      decodeKeys(d, std::string_view(c.bytes).substr(0, cut), q);
      decodeQuiet(d, ESCAPE_WAIT - 1ms, q);  // too short a pause to count
      decodeKeys(d, std::string_view(c.bytes).substr(cut), q);
      decodeQuiet(d, ESCAPE_WAIT, q);
      EXPECT_EQ(taken(q), c.keys) << "bytes " << testing::PrintToString(c.bytes) << " cut at "
                                  << cut;
    }
  }
}

// An Escape sequence or a character waits for the rest of its bytes until
// the input has been quiet for the Escape wait.
TEST(KeyDecoder, UnfinishedKeysWaitForTheRest) {
  struct Wait {
    std::string first, rest;
    Keys early, whole;  // keys after the first bytes; after the rest
  };
  const Wait waits[] = {
      {"\x1b", "[A", {}, {keys::UP}},
      {"\x1b[", "3~", {}, {keys::DELETE}},
      {"\x1bO", "F", {}, {keys::END}},
      {"\xC3", "\xA9", {}, {"\x82"}},
      {"x\x1b", "x", {"x"}, {keys::ESCAPE, "x"}},
  };
  for (const Wait& w : waits) {
    KeyDecoder d;
    KeyQueue q;
    decodeKeys(d, w.first, q);
    decodeQuiet(d, 10ms, q);
    EXPECT_EQ(taken(q), w.early) << testing::PrintToString(w.first);
    EXPECT_FALSE(d.pending.empty());
    decodeKeys(d, w.rest, q);
    EXPECT_EQ(taken(q), w.whole) << testing::PrintToString(w.first + w.rest);
    EXPECT_TRUE(d.pending.empty());
  }
  // After the wait the same bytes are keys of their own.
  KeyDecoder d;
  KeyQueue q;
  decodeKeys(d, "\x1b", q);
  decodeQuiet(d, ESCAPE_WAIT, q);
  decodeKeys(d, "[A", q);
  EXPECT_EQ(taken(q), (Keys{keys::ESCAPE, "[", "A"}));
}

TEST(KeyDecoder, ResetForgetsPendingBytes) {
  KeyDecoder d;
  KeyQueue q;
  decodeKeys(d, "\r\x1b[", q);
  resetDecoder(d);
  decodeKeys(d, "\nA", q);
  EXPECT_EQ(taken(q), (Keys{keys::ENTER, keys::ENTER, "A"}));
}

TEST(Utf8Step, EveryOutcome) {
  struct Step {
    std::string bytes;
    Utf8Status status;
    std::size_t length;
    char32_t codePoint;
  };
  const Step steps[] = {
      {"A", Utf8Status::Whole, 1, U'A'},
      {"\xC3\xA9x", Utf8Status::Whole, 2, U'\u00E9'},
      {"\xE2\x96\x91", Utf8Status::Whole, 3, U'\u2591'},
      {"\xF0\x9F\x98\x80", Utf8Status::Whole, 4, U'\U0001F600'},
      {"\xA9", Utf8Status::Malformed, 1, 0},
      {"\xC3"
       "A",
       Utf8Status::Malformed, 1, 0},
      {"\xE2\x96"
       "A",
       Utf8Status::Malformed, 1, 0},
      {"\xE2\x96", Utf8Status::Unfinished, 2, 0},
      {"\xF0", Utf8Status::Unfinished, 1, 0},
  };
  for (const Step& s : steps) {
    const Utf8Step got = utf8Step(s.bytes);
    EXPECT_EQ(got.status, s.status) << testing::PrintToString(s.bytes);
    EXPECT_EQ(got.length, s.length) << testing::PrintToString(s.bytes);
    if (s.status == Utf8Status::Whole) {
      EXPECT_EQ(got.codePoint, s.codePoint);
    }
  }
}

// Text from a window system: characters only, no control keys.
TEST(DecodeTypedText, CharactersOfTheCodePage) {
  const Case cases[] = {
      {"a9 ~", {"a", "9", " ", "~"}},
      {"\xC3\xA9\xE2\x96\x91", {"\x82", "\xB0"}},
      {"\xE2\x82\xAC\x1b\r", {}},
      {"\xC1\x81\xA9"
       "b\xC3",
       {"b"}},
  };
  for (const Case& c : cases) {
    KeyQueue q;
    decodeTypedText(c.bytes, q);
    EXPECT_EQ(taken(q), c.keys) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace korvel
