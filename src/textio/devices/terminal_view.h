// The terminal view: shows the screen model on a real terminal with
// xterm/ANSI sequences and turns typed bytes into keys.
#pragma once

#include <memory>

#include "textio/device.h"

namespace korvel {

class TerminalView final : public Device {
 public:
  // Takes the terminal at the file descriptors (raw mode, normal screen, so
  // rows that scroll off reach the terminal's scrollback).
  TerminalView(int inputFd, int outputFd);
  ~TerminalView() override;

  void present(const Screen& screen) override;
  void pumpKeys(KeyQueue& keys, const Screen& screen) override;
  void waitForKey(KeyQueue& keys, const Screen& screen) override;

  // Puts the terminal back as it was; safe to call more than once and from
  // a signal handler.
  static void restoreTerminal() noexcept;
  int inputFd() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvel
