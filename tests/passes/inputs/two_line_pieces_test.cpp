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
  const std::string lineTwo = ISS_2008_TWO_LINE.substr(ISS_2008_TWO_LINE.rfind("2 25544"));
  for (int i = 0; i < 20; ++i) {
    text += i % 3 == 0 ? ISS_2008_TWO_LINE : DELTA_DEB_TWO_LINE;
    if (i % 5 == 1) text += broken;
    if (i % 7 == 2) text += lineOne;  // a line 1 alone
    if (i % 4 == 3) text += "\n   \n";
    if (i % 6 == 4) text += lineOne + "\n\n# parted\n\n" + lineTwo;  // a pair parted by blanks
    if (i == 9) text += std::string(2500, 'x') + "\n";               // no pair in many pieces
    if (i % 8 == 5) text += lineTwo + lineOne;                       // a line 2 before its line 1
    if (i % 9 == 7) text += "LONE\n" + lineTwo;                      // a line 2 alone
    // Files joined, each with its byte-order mark: one before a name, one
    // before a line 1 (which then is none).
    if (i == 12) text += "\xEF\xBB\xBF" + ISS_2008_TWO_LINE;
    if (i == 14) text += "\xEF\xBB\xBF" + lineOne + lineTwo;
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
        // The pieces follow each other over the whole text, the same on
        // any number of threads, and count what the whole counts.
        const std::vector<TwoLinePiece> cut = twoLinePiecesOf(*t, size, threads);
        const std::vector<TwoLinePiece> alone = twoLinePiecesOf(*t, size, 1);
        ASSERT_EQ(cut.size(), alone.size());
        std::size_t at = 0, firstLines = 0;
        for (std::size_t i = 0; i < cut.size(); ++i) {
          EXPECT_EQ(cut[i].text.data(), t->data() + at);
          EXPECT_EQ(cut[i].text.size(), alone[i].text.size());
          EXPECT_EQ(cut[i].linesBefore, alone[i].linesBefore);
          at += cut[i].text.size();
          firstLines += cut[i].firstLines;
        }
        EXPECT_EQ(at, t->size());
        EXPECT_EQ(firstLines, firstLineCount(*t));
        if (size == 100) {
          EXPECT_GT(cut.size(), 20U);
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvel::passes
