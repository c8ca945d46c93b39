// The terminal view's backlog of rows bound for the scrollback: bounded,
// sent a frame's worth at a time, and rows it could not keep counted by a
// row of their own in their place.
#include "textio/devices/terminal_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

TextRow numbered(int n) {
  const std::string text = std::to_string(n);
  TextRow row;
  for (std::size_t c = 0; c < text.size(); ++c) row[c].code = static_cast<std::uint8_t>(text[c]);
  return row;
}

std::vector<TextRow> rowsFrom(int first, int count) {
  std::vector<TextRow> rows;
  for (int n = first; n < first + count; ++n) rows.push_back(numbered(n));
  return rows;
}

std::string text(const TextRow& row) {
  std::string t;
  for (const Cell& c : row) t.push_back(static_cast<char>(c.code));
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST(TerminalQueue, RowsGoOutInOrderAFrameAtATime) {
  TerminalQueue q;
  std::vector<TextRow> rows = rowsFrom(0, 700);
  takeRows(q, rows);
  EXPECT_TRUE(rows.empty());
  const std::vector<TextRow> first = nextRows(q);
  ASSERT_EQ(first.size(), TerminalQueue::FRAME_ROWS);
  EXPECT_EQ(text(first.front()), "0");
  EXPECT_EQ(text(first.back()), "499");
  const std::vector<TextRow> second = nextRows(q);
  ASSERT_EQ(second.size(), 200u);
  EXPECT_EQ(text(second.front()), "500");
  EXPECT_TRUE(nextRows(q).empty());
}

TEST(TerminalQueue, RowsBeyondTheBacklogAreCountedInTheirPlace) {
  const auto keep = static_cast<int>(TerminalQueue::BACKLOG_ROWS);
  struct Case {
    std::vector<int> batches;  // rows that leave the model between two looks
    int skipped;
  };
  const Case cases[] = {
      {{keep}, 0},
      {{keep + 1}, 1},
      {{keep * 3}, keep * 2},       // one batch larger than the backlog
      {{keep - 10, 25}, 15},        // the backlog overflows a little
      {{keep, keep, 7}, keep + 7},  // several batches
  };
  for (const Case& c : cases) {
    TerminalQueue q;
    int next = 0;
    for (int count : c.batches) {
      std::vector<TextRow> rows = rowsFrom(next, count);
      takeRows(q, rows);
      next += count;
    }
    ASSERT_EQ(q.backlog.size(), TerminalQueue::BACKLOG_ROWS);
    const std::vector<TextRow> rows = nextRows(q);
    const std::size_t first = c.skipped > 0 ? 1 : 0;
    if (c.skipped > 0) {
      EXPECT_EQ(text(rows.front()), "... " + std::to_string(c.skipped) +
                                        " rows not shown: the terminal fell behind ...");
    }
    // The newest rows are kept, continuing after the count.
    EXPECT_EQ(text(rows[first]), std::to_string(next - keep));
    EXPECT_EQ(rows.size(), TerminalQueue::FRAME_ROWS + first);
    EXPECT_NE(text(nextRows(q).front()).substr(0, 3), "...");  // counted once
  }
}

// Output that never waits, without the flag reaching the descriptors the
// program shares with its shell: a terminal is opened once more; anything
// else is non-blocking only while a write lasts.
TEST(TerminalOutput, NeverWaitsAndLeavesTheSharedDescriptorBlocking) {
  const std::string big(1 << 20, 'x');
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  for (int fd : {slave, pipeFds[1]}) {
    TerminalOutput out = openTerminalOutput(fd);
    EXPECT_EQ(out.own, fd == slave);
    EXPECT_EQ(out.shared, fd != slave);
    // Nobody reads: the write takes what fits and returns. A terminal's
    // kernel may still move what it took on to the other side a moment
    // later, making room for a little more, but the room runs out.
    const long n = writeWithoutWaiting(out, big.data(), big.size());
    EXPECT_GT(n, 0);
    EXPECT_LT(n, static_cast<long>(big.size()));
    long more = 0, taken = 0;
    for (int i = 0; i < 1000 && (more = writeWithoutWaiting(out, big.data(), big.size())) > 0; ++i)
      taken += more;
    EXPECT_EQ(more, 0);
    EXPECT_LT(n + taken, static_cast<long>(big.size()));
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    closeTerminalOutput(out);
  }
  for (int fd : {master, slave, pipeFds[0], pipeFds[1]}) ::close(fd);
}

}  // namespace
}  // namespace korvel
