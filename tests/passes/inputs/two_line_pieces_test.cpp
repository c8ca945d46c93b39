// Large two-line files read in pieces on several threads.
#include "passes/inputs/two_line_pieces.h"

#include <gtest/gtest.h>

#include "support/element_files.h"

namespace korvel::passes {
namespace {

using testing::DELTA_DEB_TWO_LINE;
using testing::ISS_2008_TWO_LINE;

// A file read in pieces gives what the two-line reader gives for the whole
// of it: sets, names, and warnings with their line numbers, whatever the
// piece size, the line ends and the broken sets in it.
TEST(TwoLinePieces, ReadLikeTheWholeFile) {
  std::string broken = DELTA_DEB_TWO_LINE;
  broken[broken.find("3985")] = '9';
  const std::string lineOne = ISS_2008_TWO_LINE.substr(ISS_2008_TWO_LINE.find('\n') + 1, 70);
  std::string text = "\xEF\xBB\xBF# a comment\n\n";
  for (int i = 0; i < 20; ++i) {
    text += i % 3 == 0 ? ISS_2008_TWO_LINE : DELTA_DEB_TWO_LINE;
    if (i % 5 == 1) text += broken;
    if (i % 7 == 2) text += lineOne;  // a line 1 alone
    if (i % 4 == 3) text += "\n   \n";
  }
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string cr;
  for (const char c : text) cr += c == '\n' ? '\r' : c;

  for (const std::string* t : {&text, &crlf, &cr}) {
    const sgp4::TwoLineText whole = sgp4::readTwoLineText(*t);
    ASSERT_GT(whole.warnings.size(), 5U);
    // The room made before the read holds every set (a byte-order mark
    // before the first line 1 too).
    EXPECT_GE(firstLineCount(*t), whole.sets.size());
    EXPECT_EQ(
        firstLineCount("\xEF\xBB\xBF" + ISS_2008_TWO_LINE.substr(ISS_2008_TWO_LINE.find('\n') + 1)),
        1U);
    for (const std::size_t size : {1UL, 100UL, 333UL, 1000UL, 1UL << 20}) {
      for (const unsigned threads : {1U, 4U}) {
        sgp4::TwoLineText pieces;
        for (sgp4::TwoLineText& p : readTwoLinePieces(*t, size, threads)) {
          pieces.sets.insert(pieces.sets.end(), p.sets.begin(), p.sets.end());
          pieces.warnings.insert(pieces.warnings.end(), p.warnings.begin(), p.warnings.end());
        }
        ASSERT_EQ(pieces.sets.size(), whole.sets.size()) << size;
        for (std::size_t i = 0; i < whole.sets.size(); ++i) {
          EXPECT_EQ(pieces.sets[i].name, whole.sets[i].name);
          EXPECT_EQ(pieces.sets[i].catalog, whole.sets[i].catalog);
          EXPECT_EQ(pieces.sets[i].epochDay, whole.sets[i].epochDay);
        }
        ASSERT_EQ(pieces.warnings.size(), whole.warnings.size()) << size;
        for (std::size_t i = 0; i < whole.warnings.size(); ++i) {
          EXPECT_EQ(pieces.warnings[i].line, whole.warnings[i].line) << size << " " << i;
          EXPECT_EQ(pieces.warnings[i].reason, whole.warnings[i].reason);
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvel::passes
