// The terminal view: shows the screen model on a real terminal with
// xterm/ANSI sequences and turns typed bytes into keys.
#pragma once

#include <memory>

#include "textio/device.h"
#include "textio/devices/terminal_frame.h"

namespace korvel {

class TerminalView final : public Device {
 public:
  // Takes the terminal at the file descriptors (raw mode, normal screen, so
  // rows that scroll off reach the terminal's scrollback), for a terminal
  // that shows colours and UTF-8 unless `style` says otherwise.
  TerminalView(int inputFd, int outputFd);
  TerminalView(int inputFd, int outputFd, TerminalStyle style);
  ~TerminalView() override;

  // Shows the model and sends every row bound for the scrollback, waiting
  // for the terminal to take them (at the end, before it is given back).
  void present(const Screen& screen) override;
  // Shows the model as soon as the terminal has taken the frames before;
  // never waits for the terminal. Its keys are read meanwhile by pumpKeys
  // and waitForKey, which never wait for the terminal either.
  void show(const Screen& screen);
  void pumpKeys(KeyQueue& keys, const Screen& screen) override;
  void waitForKey(KeyQueue& keys, const Screen& screen) override;
  // Takes the keys typed so far without waiting (for a wait that watches
  // other input too); throws EndOfInput when the terminal has gone and no
  // key is left.
  void takeInput(KeyQueue& keys, const Screen& screen);

  // Puts the terminal back as it was; safe to call more than once and from
  // a signal handler.
  static void restoreTerminal() noexcept;
  int inputFd() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvel
