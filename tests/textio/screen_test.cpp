/*
 * Checks the text screen's cursor, wrapping, scrolling and colours without a device. Rows and
 * columns count from 1 in locate and in the cursor, while the stored cells count from 0. Rows 1 to
 * 24 scroll and row 25 stays put, and rows pushed off the top are collected in scrolledOff, oldest
 * first.
 */
#include <gtest/gtest.h>

#include "textio/screen.h"

namespace korvel {
namespace {

// Row r holds the text "r" (1..25).
Screen numberedRows() {
  // Each row is positioned with locate, because a line end on row 24 would scroll the rows already
  // written.
  Screen s;
  for (int r = 1; r <= Screen::ROWS; ++r) {
    locate(s, r, 1);
    writeText(s, std::to_string(r));
  }
  return s;
}

// Filling a row leaves the cursor at column 81, and the wrap happens when the next character
// comes. A full row followed by a line end therefore leaves no empty row between.
TEST(Screen, CursorWaitsPastColumn80) {
  Screen s;
  writeText(s, std::string(80, 'a'));
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.column, 81);
  writeText(s, "b");
  EXPECT_EQ(s.row, 2);
  EXPECT_EQ(s.column, 2);
  EXPECT_EQ(rowText(s, 2), "b");
  // A line end while waiting goes to the next row only once.
  Screen t;
  writeText(t, std::string(80, 'a'));
  lineEnd(t);
  EXPECT_EQ(t.row, 2);
  EXPECT_EQ(t.column, 1);
}

TEST(Screen, LineEndOnRows24And25ScrollsRows1To24) {
  for (int row : {24, 25}) {
    Screen s = numberedRows();
    s.colour = 3;
    locate(s, row, 5);
    lineEnd(s);
    EXPECT_EQ(s.row, 24) << row;
    EXPECT_EQ(s.column, 1) << row;
    EXPECT_EQ(rowText(s, 1), "2") << row;
    EXPECT_EQ(rowText(s, 23), "24") << row;
    EXPECT_EQ(rowText(s, 24), "") << row;
    EXPECT_EQ(rowText(s, 25), "25") << row;  // row 25 stays
    ASSERT_EQ(s.scrolledOff.size(), 1u) << row;
    EXPECT_EQ(s.scrolledOff[0][0].code, '1') << row;
  }
}

TEST(Screen, LineEndAboveRow24MovesDown) {
  Screen s = numberedRows();
  locate(s, 23, 9);
  lineEnd(s);
  EXPECT_EQ(s.row, 24);
  EXPECT_EQ(s.column, 1);
  EXPECT_TRUE(s.scrolledOff.empty());
  EXPECT_EQ(rowText(s, 1), "1");
}

// The 241 characters fill three rows and start a fourth, so there are three scrolls. The numbered
// rows 1 to 3 leave, row 4 becomes the top one, and the first full row ends up on row 21.
TEST(Screen, WrappingOnRow24ScrollsAndCollectsRows) {
  Screen s = numberedRows();
  locate(s, 24, 1);
  writeText(s, std::string(80 * 3 + 1, 'x'));
  EXPECT_EQ(s.row, 24);
  EXPECT_EQ(s.column, 2);
  ASSERT_EQ(s.scrolledOff.size(), 3u);
  EXPECT_EQ(s.scrolledOff[2][0].code, '3');
  EXPECT_EQ(rowText(s, 1), "4");
  EXPECT_EQ(rowText(s, 21), std::string(80, 'x'));
  EXPECT_EQ(rowText(s, 24), "x");
  EXPECT_EQ(rowText(s, 25), "25");
}

TEST(Screen, WriteOnRow25WrapsIntoTheScrolledArea) {
  // Row 25 is reached by positioning only; wrapping from it scrolls rows 1-24.
  Screen s = numberedRows();
  // The "a" still fits in the last column; the "b" wraps to row 24, after the scroll, and not to a
  // row below 25.
  locate(s, 25, 80);
  writeText(s, "ab");
  EXPECT_EQ(rowText(s, 25), std::string("25") + std::string(77, ' ') + "a");
  EXPECT_EQ(rowText(s, 24), "b");
  EXPECT_EQ(s.row, 24);
}

TEST(Screen, ColoursClearingAndPositioning) {
  Screen s;
  EXPECT_EQ(s.colour, 7);
  setColour(s, 14);
  writeText(s, "A");
  EXPECT_EQ(s.rows[0][0], (Cell{'A', 14}));
  // Colours from 16 up wrap round: 17 gives 1. Positions are instead held to the nearest valid row
  // and column, so 30, 0 becomes 25, 1.
  setColour(s, 17);
  EXPECT_EQ(s.colour, 1);
  locate(s, 30, 0);
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.column, 1);
  writeText(s, "\x07\xdb");  // codes are kept as they are
  EXPECT_EQ(s.rows[24][0].code, 7);
  EXPECT_EQ(s.rows[24][1].code, 0xdb);
  // Clearing also empties row 25, which scrolling leaves alone.
  clearScreen(s);
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.column, 1);
  EXPECT_EQ(rowText(s, 1), "");
  EXPECT_EQ(rowText(s, 25), "");
}

}  // namespace
}  // namespace korvel
