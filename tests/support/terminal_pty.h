// A terminal view on a real pseudo-terminal: the test holds the master
// side, the view the slave.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "textio/devices/terminal_view.h"
#include "textio/keyboard.h"
#include "textio/screen.h"

namespace korvel::testing {

// The text of terminal output without its "ESC [ ... final" sequences.
inline std::string withoutSequences(const std::string& out) {
  std::string rest;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
    } else {
      rest.push_back(out[i]);
    }
  }
  return rest;
}

class TerminalViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }

  void send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the view has written so far.
  std::string output() {
    std::string out;
    char buffer[8192];
    int timeout = 200;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, timeout) <= 0) break;
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      timeout = 20;
    }
    return out;
  }

  // The keys that the bytes make; a trailing "z" marks the end.
  std::vector<std::string> keysOf(TerminalView& view, const std::string& bytes) {
    send(bytes + "z");
    KeyQueue keys;
    while (keys.waiting.empty() || keys.waiting.back() != "z") view.waitForKey(keys, screen_);
    keys.waiting.pop_back();
    return {keys.waiting.begin(), keys.waiting.end()};
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  Screen screen_;
};

}  // namespace korvel::testing
