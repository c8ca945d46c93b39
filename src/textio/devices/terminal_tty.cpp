#include "textio/devices/terminal_tty.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace korvel {

namespace {

// What the restore needs, kept where a signal handler can reach it.
struct SavedTerminal {
  int inputFd = -1;
  int outputFd = -1;
  termios settings{};
  volatile sig_atomic_t active = 0;  // the terminal is in raw mode
  volatile sig_atomic_t drawn = 0;   // the model has been drawn on it
  // The output's file status flags, when a write that a signal cut short
  // may have left them non-blocking; -1 when nothing is to be put back.
  volatile sig_atomic_t outputFlags = -1;
};
SavedTerminal g_saved;
volatile sig_atomic_t g_resized = 0;

// Cancel a sequence that a signal may have cut, reset colours, show the
// cursor; after a drawing also move below it.
constexpr char RESTORE_PLAIN[] = "\x18\x1b[0m\x1b[?25h";
constexpr char RESTORE_DRAWN[] = "\x18\x1b[0m\x1b[?25h\x1b[25;1H\r\n";

// A resize also writes a byte into this pipe, which every wait for input
// watches too: a resize arriving just before the wait still wakes it.
int g_resizePipe[2] = {-1, -1};

void onResize(int) {
  g_resized = 1;
  if (g_resizePipe[1] >= 0) {
    const char wake = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_resizePipe[1], &wake, 1);
  }
}

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void enterRawMode(int inputFd, int outputFd) {
  termios settings{};
  if (::tcgetattr(inputFd, &settings) != 0) return;
  g_saved.inputFd = inputFd;
  g_saved.outputFd = outputFd;
  g_saved.settings = settings;
  g_saved.drawn = 0;
  g_saved.outputFlags = -1;
  termios raw = settings;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(inputFd, TCSANOW, &raw) == 0) g_saved.active = 1;
}

void markTerminalDrawn() { g_saved.drawn = 1; }

void restoreTerminalSettings() noexcept {
  if (!g_saved.active) return;
  g_saved.active = 0;
  if (g_saved.drawn)
    writeAll(g_saved.outputFd, RESTORE_DRAWN, sizeof RESTORE_DRAWN - 1);
  else
    writeAll(g_saved.outputFd, RESTORE_PLAIN, sizeof RESTORE_PLAIN - 1);
  ::tcsetattr(g_saved.inputFd, TCSANOW, &g_saved.settings);
  if (g_saved.outputFlags >= 0) ::fcntl(g_saved.outputFd, F_SETFL, g_saved.outputFlags);
}

void watchTerminalResize(struct sigaction& previous) {
  if (g_resizePipe[0] < 0 && ::pipe2(g_resizePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    g_resizePipe[0] = g_resizePipe[1] = -1;
  struct sigaction resize {};
  resize.sa_handler = onResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &resize, &previous);
  g_resized = 0;
}

bool takeTerminalResize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool terminalResizePending() { return g_resized != 0; }

int resizeWakeFd() { return g_resizePipe[0]; }

void drainResizeWake() {
  char buffer[64];
  while (g_resizePipe[0] >= 0 && ::read(g_resizePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool terminalSize(int outputFd, int inputFd, int& rows, int& columns) {
  winsize w{};
  if (::ioctl(outputFd, TIOCGWINSZ, &w) != 0 && ::ioctl(inputFd, TIOCGWINSZ, &w) != 0) return false;
  if (w.ws_row > 0) rows = w.ws_row;
  if (w.ws_col > 0) columns = w.ws_col;
  return true;
}

TerminalStyle terminalStyleFromEnvironment() {
  TerminalStyle style;
  const char* noColour = std::getenv("NO_COLOR");
  style.colour = noColour == nullptr || *noColour == '\0';
  // The user's character set, read without changing the program's own
  // locale (its text rules work on bytes in the C locale).
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    style.utf8 = codeset != nullptr &&
                 (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0);
  } else {
    // The locale named is not installed: go by its name.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      name = std::getenv(variable);
      if (name && *name) break;
    }
    const std::string lower = lowerCase(name ? name : "");
    style.utf8 =
        lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return style;
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

TerminalOutput openTerminalOutput(int outputFd) {
  TerminalOutput output;
  output.fd = outputFd;
  char name[256];
  if (::isatty(outputFd) && ::ttyname_r(outputFd, name, sizeof name) == 0) {
    const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      output.fd = fd;
      output.own = true;
      return output;
    }
  }
  const int flags = ::fcntl(outputFd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) {
    output.shared = true;
    g_saved.outputFlags = flags;
  }
  return output;
}

void closeTerminalOutput(TerminalOutput& output) {
  if (output.own) ::close(output.fd);
  output = TerminalOutput{};
}

long writeWithoutWaiting(const TerminalOutput& output, const char* data, std::size_t size) {
  const int flags = output.shared ? ::fcntl(output.fd, F_GETFL) : -1;
  if (flags >= 0) ::fcntl(output.fd, F_SETFL, flags | O_NONBLOCK);
  std::size_t written = 0;
  bool gone = false;
  while (written < size) {
    const ssize_t n = ::write(output.fd, data + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      gone = !(n < 0 && errno == EAGAIN);
      break;
    }
  }
  if (flags >= 0) ::fcntl(output.fd, F_SETFL, flags);
  return gone && written == 0 ? -1 : static_cast<long>(written);
}

}  // namespace korvel
