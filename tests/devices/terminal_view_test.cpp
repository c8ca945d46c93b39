// The terminal view on a real pseudo-terminal: typed bytes become keys, the
// terminal is raw while taken and given back after, a closed one ends input.
#include "textio/devices/terminal_view.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_pty.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

using namespace std::chrono_literals;
using testing::TerminalViewTest;
using testing::withoutSequences;

TEST_F(TerminalViewTest, TypedBytesBecomeKeys) {
  TerminalView view(slave_, slave_);
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"a 9~", {"a", " ", "9", "~"}},
      {"\r", {keys::ENTER}},
      {"\n", {keys::ENTER}},
      {"\r\n\r", {keys::ENTER, keys::ENTER}},
      {"\x7f\b", {keys::BACKSPACE, keys::BACKSPACE}},
      {"\t", {keys::TAB}},
      {"\x03", {keys::CTRL_C}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {keys::UP, keys::DOWN, keys::RIGHT, keys::LEFT}},
      {"\x1bOA\x1bOH\x1bOF", {keys::UP, keys::HOME, keys::END}},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {keys::HOME, keys::END, keys::HOME, keys::END, keys::HOME, keys::END}},
      {"\x1b[2~\x1b[3~", {keys::INSERT, keys::DELETE}},
      {"\x1b[1;5C", {keys::RIGHT}},
      {"\x1b[15~\x1b[Z", {}},  // keys the program has no use for
      {"\x1b\x1b[A", {keys::ESCAPE, keys::UP}},
      {"\xC3\xA9\xC2\xB0", {"\x82", "\xF8"}},  // Latin letters to code page 437
      {"\xE2\x82\xAC\xA9", {}},                // not in the code page; a stray byte
      {"\x01\x1a\x00", {}},                    // other control bytes
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(view, c.bytes), c.keys) << "bytes " << c.bytes;
}

TEST_F(TerminalViewTest, EscapeAloneIsTheEscapeKey) {
  TerminalView view(slave_, slave_);
  send("\x1b");
  KeyQueue keys;
  view.waitForKey(keys, screen_);
  ASSERT_EQ(keys.waiting.size(), 1u);
  EXPECT_EQ(keys.waiting.front(), keys::ESCAPE);
}

TEST_F(TerminalViewTest, RawWhileTakenAndRestoredAfter) {
  {
    TerminalView view(slave_, slave_);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    view.present(screen_);
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_cflag, before_.c_cflag);
  std::string out = output();
  // Colours reset, cursor shown and moved below the 25 rows.
  EXPECT_NE(out.rfind("\x1b[0m\x1b[?25h\x1b[25;1H\r\n"), std::string::npos);
}

// A terminal that takes nothing (the pseudo-terminal is not read): the
// rows flowing out of the model neither hold up the key poll nor pile up,
// and a wait for a key ends with the key.
TEST_F(TerminalViewTest, KeysAreReadWhileTheTerminalTakesNothing) {
  std::atomic<bool> done{false};
  {
    std::optional<TerminalView> taken;
    TerminalView& view = taken.emplace(slave_, slave_);
    KeyQueue keys;
    int row = 0;
    for (; row < 400000 && keys.waiting.empty(); ++row) {
      writeText(screen_, "row " + std::to_string(row));
      lineEnd(screen_);
      if (row == 200000) send("\x03");
      view.pumpKeys(keys, screen_);
      ASSERT_LT(screen_.scrolledOff.size(), 30000u);
    }
    ASSERT_EQ(keys.waiting.size(), 1u);
    EXPECT_EQ(keys.waiting.front(), keys::CTRL_C);
    EXPECT_LT(row, 260000);
    keys.waiting.clear();
    send("z");
    view.waitForKey(keys, screen_);
    ASSERT_EQ(keys.waiting.size(), 1u);
    EXPECT_EQ(keys.waiting.front(), "z");
    // The view gives the terminal what is left before it gives it back.
    std::thread reader([&] {
      char buffer[8192];
      for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0 && ::read(master_, buffer, sizeof buffer) > 0) continue;
        if (done) break;
      }
    });
    taken.reset();
    done = true;
    reader.join();
  }
}

TEST_F(TerminalViewTest, ClosedTerminalEndsInput) {
  TerminalView view(slave_, slave_);
  KeyQueue keys;
  ::close(master_);
  master_ = -1;
  view.pumpKeys(keys, screen_);  // notes the end, does not throw
  EXPECT_TRUE(keys.waiting.empty());
  EXPECT_THROW(view.waitForKey(keys, screen_), EndOfInput);
}

}  // namespace
}  // namespace korvel
