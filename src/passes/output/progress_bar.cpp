/*
 * Draws and wipes a one-line progress bar on a terminal. progressBarOn starts the clock and
 * catches the ending signals, showProgress redraws when enough time has passed, and hideProgress
 * wipes the line. The descriptor of a shown bar is also kept in `barOnFd`, where the signal
 * handler can reach it. hideProgress should come before other text is written to the same line.
 */
#include "passes/output/progress_bar.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace korvel::passes {

namespace {

constexpr auto FIRST_SHOWN = std::chrono::seconds(1);
constexpr auto REDRAWN = std::chrono::milliseconds(100);
constexpr std::string_view ERASE_LINE = "\r\x1b[K";
constexpr std::size_t DEFAULT_WIDTH = 80;

// The descriptor a shown bar is on, for the signal handler that wipes it.
volatile sig_atomic_t barOnFd = -1;

// Goes on after a partial write and gives up on an error or when nothing was written, so a dead
// descriptor cannot hold up the search.
void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Interrupted with the bar shown: wipe it, then end as the signal would.
void onSignal(int signo) {
  // Only calls allowed inside a signal handler are made here. The raised signal is blocked while
  // the handler runs and takes its default action once it returns.
  if (barOnFd >= 0) {
    const ssize_t ignored = ::write(barOnFd, ERASE_LINE.data(), ERASE_LINE.size());
    (void)ignored;
  }
  ::signal(signo, SIG_DFL);
  ::raise(signo);
}

std::size_t terminalWidth(int fd) {
  winsize size{};
  // A terminal may report 0 columns; that counts as unknown.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_WIDTH;
}

}  // namespace

ProgressBar progressBarOn(int fd) {
  ProgressBar bar;
  bar.fd = fd;
  bar.enabled = ::isatty(fd) != 0;
  bar.start = std::chrono::steady_clock::now();
  // Without a terminal no bar is drawn, so the process keeps its signal handling as it was.
  if (bar.enabled) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::sigaction(signo, &action, nullptr);
  }
  return bar;
}

std::string progressLine(std::size_t done, std::size_t total, std::size_t crossings, double seconds,
                         std::size_t width) {
  char counts[160];
  std::snprintf(counts, sizeof counts, " %zu/%zu %s, %zu %s, %.1f s", done, total,
                total == 1 ? "object" : "objects", crossings,
                crossings == 1 ? "crossing" : "crossings", seconds);
  const std::string tail = counts;
  // The bar takes what the counts leave of the line, one column kept free so
  // that the terminal never wraps.
  const std::size_t room = width > tail.size() + 3 ? width - tail.size() - 3 : 0;
  const std::size_t cells = std::min<std::size_t>(room, 40);
  // With fewer than 5 cells only the counts are shown, without their leading blank and cut to
  // leave one column free.
  if (cells < 5) return tail.substr(1, width > 1 ? width - 1 : 0);
  // With 5 of 20 objects done and 40 cells, 10 are filled. A total of 0 counts as finished, which
  // also avoids dividing by it.
  const std::size_t filled = total == 0 ? cells : std::min(cells, done * cells / total);
  return "[" + std::string(filled, '#') + std::string(cells - filled, '.') + "]" + tail;
}

void showProgress(ProgressBar& bar, std::size_t done, std::size_t total, std::size_t crossings) {
  if (!bar.enabled) return;
  const auto now = std::chrono::steady_clock::now();
  // The gap between drawings counts only while the bar is shown, so after hideProgress the next
  // call may draw at once.
  if (now - bar.start < FIRST_SHOWN || (bar.shown && now - bar.lastDrawn < REDRAWN)) return;
  const double seconds = std::chrono::duration<double>(now - bar.start).count();
  const std::string line = progressLine(done, total, crossings, seconds, terminalWidth(bar.fd));
  writeAll(bar.fd, std::string(ERASE_LINE) + line);
  bar.shown = true;
  bar.lastDrawn = now;
  barOnFd = bar.fd;
}

void hideProgress(ProgressBar& bar) {
  if (!bar.shown) return;
  writeAll(bar.fd, ERASE_LINE);
  bar.shown = false;
  barOnFd = -1;
}

}  // namespace korvel::passes
