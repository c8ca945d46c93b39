/*
 * Checks how printed items, numbers, tabs and records are laid out through a TextSink, which
 * stands over either a Pc screen or an OutputFile. The console tests place the cursor, print, and
 * read the row, column and row text back from the screen, whose lines are 80 columns wide. The
 * file test follows sinkColumn, which has no such limit, and compares the bytes after the file is
 * closed.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/using_field.h"

namespace korvel {
namespace {

TEST(PrintLayout, ItemsFollowEachOtherOnTheLine) {
  Pc pc;
  const TextSink out = TextSink::of(pc);
  printItem(out, "Az");
  printNumber(out, 45.5f);
  printNumber(out, -3.0f);
  printItem(out, "km");
  EXPECT_EQ(rowText(pc.screen, 1), "Az 45.5 -3 km");
  // A number brings its own blank behind it: 2 + 6 + 3 + 2 characters are written, so the next
  // column is 14.
  EXPECT_EQ(sinkColumn(out), 14);
}

TEST(PrintLayout, ItemThatDoesNotFitStartsANewLine) {
  const struct {
    int column;
    int row;          // row where " 12.5 " starts
    int columnAfter;  // print column after it
  } cases[] = {
      {77, 2, 7},   // six columns needed, four left
      {75, 1, 81},  // exactly as long as the columns left: stays, cursor waits
      {1, 1, 7},
      {81, 2, 7},  // waiting past the end
  };
  for (const auto& c : cases) {
    Pc pc;
    pc.screen.column = c.column;
    printNumber(TextSink::of(pc), 12.5f);
    EXPECT_EQ(pc.screen.row, c.row) << c.column;
    EXPECT_EQ(pc.screen.column, c.columnAfter) << c.column;
    if (c.row == 2) {
      // The item's trailing blank is written, as the column 7 shows, but rowText leaves it out.
      EXPECT_EQ(rowText(pc.screen, 2), " 12.5") << c.column;
    }
  }
}

TEST(PrintLayout, LongItemFromColumnOneIsWrittenWhole) {
  Pc pc;
  printItem(TextSink::of(pc), std::string(100, 'x'));
  EXPECT_EQ(rowText(pc.screen, 1), std::string(80, 'x'));
  EXPECT_EQ(rowText(pc.screen, 2), std::string(20, 'x'));
  // From column 2 the item does not fit, so a new line comes first and row 1 stays empty; only
  // then is it split at 80.
  Pc other;
  other.screen.column = 2;
  printItem(TextSink::of(other), std::string(100, 'y'));
  EXPECT_EQ(rowText(other.screen, 1), "");
  EXPECT_EQ(rowText(other.screen, 2), std::string(80, 'y'));
}

TEST(PrintLayout, TabOnTheConsole) {
  // A target above 80 wraps round, so 85 means column 5, while 80 itself stays 80. From column 10
  // that 5 is already passed, which costs a new line.
  const struct {
    int column, n;
    int row, columnAfter;
  } cases[] = {
      {1, 10, 1, 10},  {10, 10, 1, 10},  // already there: nothing written
      {12, 10, 2, 10},                   // passed: new line first
      {5, 0, 2, 1},    {5, -3, 2, 1},    // below 1 counts as 1
      {1, 80, 1, 80},  {3, 85, 1, 5},    // modulo the line width
      {10, 85, 2, 5},  {81, 5, 2, 5},
  };
  for (const auto& c : cases) {
    Pc pc;
    pc.screen.column = c.column;
    tabTo(TextSink::of(pc), c.n);
    EXPECT_EQ(pc.screen.row, c.row) << c.column << "->" << c.n;
    EXPECT_EQ(pc.screen.column, c.columnAfter) << c.column << "->" << c.n;
  }
}

TEST(PrintLayout, EndLineAndRawWritingOnTheConsole) {
  Pc pc;
  const TextSink out = TextSink::of(pc);
  pc.screen.column = 79;
  writeRaw(out, usingField(5, NumberKind::Single, "##"));  // no wrap test
  // The two characters fill columns 79 and 80, and the cursor waits at 81; the next write is what
  // moves to row 2.
  EXPECT_EQ(pc.screen.column, 81);
  writeRaw(out, "abc");
  EXPECT_EQ(rowText(pc.screen, 1), std::string(79, ' ') + "5");
  EXPECT_EQ(rowText(pc.screen, 2), "abc");
  endLine(out);
  EXPECT_EQ(pc.screen.row, 3);
  EXPECT_EQ(pc.screen.column, 1);
}

TEST(PrintLayout, RecordText) {
  // In a record numbers lose the blanks that printing puts around them, and strings are quoted
  // with inner quotes left as they are, not doubled.
  EXPECT_EQ(recordText({std::string("OBJECT"), std::string("DAY/TIME"), single(12.5f),
                        single(-3.25f), single(0.5f)}),
            "\"OBJECT\",\"DAY/TIME\",12.5,-3.25,.5");
  EXPECT_EQ(recordText({std::string("say \"hi\""), dbl(1.0 / 3.0), single(0.0f)}),
            "\"say \"hi\"\",.3333333333333333,0");
  EXPECT_EQ(recordText({single(1e-7f * 1.5f)}), "1.5E-07");
  EXPECT_EQ(recordText({}), "");
}

using PrintLayoutFile = testing::TempDirTest;

TEST_F(PrintLayoutFile, FileSinkHasNoLineWidth) {
  OutputFile file = openOutput(path("KORVEL.OUT"));
  const TextSink out = TextSink::of(file);
  printItem(out, std::string(78, 'a'));
  printNumber(out, 12.5f);  // no line end in a file
  // 78 characters and the six of " 12.5 " put the next column at 85; a console line would have
  // broken before the number.
  EXPECT_EQ(sinkColumn(out), 85);
  tabTo(out, 90);  // no modulo
  EXPECT_EQ(sinkColumn(out), 90);
  tabTo(out, 3);  // passed: CR LF, then blanks
  EXPECT_EQ(sinkColumn(out), 3);
  writeRaw(out, "\x01\t\n\r");  // control characters leave the column
  EXPECT_EQ(sinkColumn(out), 3);
  endLine(out);
  EXPECT_EQ(sinkColumn(out), 1);
  writeRecord(out, {std::string("OBJECT"), single(-3.25f)});
  // Closing comes before the comparison because text still waiting to be flushed is not yet in the
  // file.
  closeOutput(file);
  EXPECT_EQ(contents("KORVEL.OUT"), std::string(78, 'a') + " 12.5 " + std::string(5, ' ') +
                                        "\r\n  \x01\t\n\r\r\n" + "\"OBJECT\",-3.25\r\n");
}

}  // namespace
}  // namespace korvel
