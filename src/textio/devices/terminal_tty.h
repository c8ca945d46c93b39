// The terminal device underneath the terminal view: raw mode taken and
// given back (also from a signal handler), the window-size signal, the
// terminal's size and character set, and writes that survive interruptions.
#pragma once

#include <signal.h>

#include <cstddef>

#include "textio/devices/terminal_frame.h"

namespace korvel {

// Puts the terminal at `inputFd` into raw mode; its settings are kept for
// restoreTerminalSettings. Keys typed before stay in the queue.
void enterRawMode(int inputFd, int outputFd);
// The model has been drawn: the restore moves the cursor below it.
void markTerminalDrawn();
// Gives the terminal back its settings, default colours and cursor; safe
// to call more than once and from a signal handler.
void restoreTerminalSettings() noexcept;

// Notes window-size changes from now on; `previous` receives the handler
// that was there before.
void watchTerminalResize(struct sigaction& previous);
// A resize has come since the last call; true once for each.
bool takeTerminalResize();
bool terminalResizePending();
// Becomes readable at a resize, so that a wait for input wakes; drained by
// drainResizeWake.
int resizeWakeFd();
void drainResizeWake();

// The terminal's size in rows and columns, when the descriptors can tell.
bool terminalSize(int outputFd, int inputFd, int& rows, int& columns);
// Colour and character set from the environment: NO_COLOR set and not empty
// turns colours off; a locale whose character set is not UTF-8 gets ASCII.
TerminalStyle terminalStyleFromEnvironment();

// Writes all bytes, waiting out interruptions and a full terminal; gives
// up only when the terminal has gone.
void writeAll(int fd, const char* data, std::size_t size);

// Where the view writes its frames without ever waiting for the terminal.
struct TerminalOutput {
  int fd = -1;
  // fd is the terminal opened once more, non-blocking, so that the flag
  // reaches no descriptor the program shares with its shell.
  bool own = false;
  // fd is the shared one (the terminal could not be opened again): it is
  // non-blocking only for the moment of each write.
  bool shared = false;
};
TerminalOutput openTerminalOutput(int outputFd);
void closeTerminalOutput(TerminalOutput& output);
// Writes what the terminal takes now: the count of bytes written, or -1
// when the terminal has gone.
long writeWithoutWaiting(const TerminalOutput& output, const char* data, std::size_t size);

}  // namespace korvel
