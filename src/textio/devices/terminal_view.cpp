#include "textio/devices/terminal_view.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string>

#include "textio/devices/cell_view.h"
#include "textio/run_time_error.h"

namespace korvel {

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// While the program computes, the model is shown at most this often.
constexpr auto FRAME_INTERVAL = 30ms;
// Upper bounds in calls, for a clock that stands still: a search step costs
// a few hundred nanoseconds, so these are a few and a few tens of ms.
constexpr long CALLS_PER_POLL = 20000;
constexpr long CALLS_PER_FRAME = 100000;
// The key poll of a search step looks at the terminal at most this often.
constexpr auto INPUT_INTERVAL = 4ms;
// An Escape byte with nothing after it for this long is the Escape key;
// under a clock that stands still, after this many empty input polls.
constexpr auto ESCAPE_WAIT = 50ms;
constexpr long ESCAPE_POLLS = 12;

using FrameRow = std::array<ViewCell, Screen::COLUMNS>;
using Frame = std::array<FrameRow, Screen::ROWS>;

// What the restore needs, kept where a signal handler can reach it.
struct SavedTerminal {
  int inputFd = -1;
  int outputFd = -1;
  termios settings{};
  volatile sig_atomic_t active = 0;   // the terminal is in raw mode
  volatile sig_atomic_t drawn = 0;    // the model has been drawn on it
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

void drainResizePipe() {
  char buffer[64];
  while (g_resizePipe[0] >= 0 && ::read(g_resizePipe[0], buffer, sizeof buffer) > 0) {
  }
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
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

// CGA colour numbers to ANSI colour numbers (blue and red, cyan and yellow
// swap places).
constexpr std::array<int, 8> ANSI_OF_CGA = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out.push_back(digits[--k]);
}

void appendMove(std::string& out, int row, int column) {  // 0-based
  out += "\x1b[";
  appendNumber(out, row + 1);
  out.push_back(';');
  appendNumber(out, column + 1);
  out.push_back('H');
}

void appendColour(std::string& out, int colour) {
  out += "\x1b[";
  appendNumber(out, 30 + ANSI_OF_CGA[colour & 7] + ((colour & 8) ? 60 : 0));
  out.push_back('m');
}

// A blank looks the same in every colour: keep one form so the diff skips it.
ViewCell normalised(ViewCell v) {
  if (v.glyph == U' ') v.colour = 7;
  return v;
}

FrameRow blankRow() {
  FrameRow r;
  r.fill(ViewCell{U' ', 7});
  return r;
}

}  // namespace

struct TerminalView::State {
  int inputFd = -1;
  int outputFd = -1;

  // The terminal's size, and what it shows in its top 25 rows.
  int rows = Screen::ROWS;
  int columns = Screen::COLUMNS;
  bool tooSmall = false;
  bool started = false;   // the first drawing has made room for the model
  bool needClear = false;
  bool noticeShown = false;
  Frame frame{};
  int cursorRow = -1;     // where the terminal's cursor is, -1 unknown
  int cursorColumn = -1;
  int colour = -1;        // the colour in effect, -1 the terminal's default

  std::uint64_t shownVersion = 0;
  bool shownOnce = false;
  SteadyClock::time_point lastFrame{};
  SteadyClock::time_point nextInputPoll{};
  // Calls of pumpKeys since the last input poll and the last frame: a clock
  // that does not move (a frozen test clock) must not stop either.
  long callsSincePoll = 0;
  long callsSinceFrame = 0;

  std::string pending;    // bytes read but not yet whole keys
  SteadyClock::time_point pendingSince{};
  long quietPolls = 0;    // input polls that found nothing since the last bytes
  bool endOfInput = false;

  std::string out;
  struct sigaction oldResize {};

  void querySize() {
    winsize w{};
    if (::ioctl(outputFd, TIOCGWINSZ, &w) == 0 || ::ioctl(inputFd, TIOCGWINSZ, &w) == 0) {
      if (w.ws_row > 0) rows = w.ws_row;
      if (w.ws_col > 0) columns = w.ws_col;
    }
    tooSmall = rows < Screen::ROWS || columns < Screen::COLUMNS;
  }

  // Cells cursorColumn..c-1 of row r as the terminal shows them, when that
  // is a shorter way to reach cell c than a cursor move.
  bool bridgeTo(int r, int c) {
    if (cursorRow != r || cursorColumn < 0 || cursorColumn > c || c - cursorColumn > 6) return false;
    for (int k = cursorColumn; k < c; ++k) {
      const ViewCell& v = frame[r][k];
      if (v.glyph >= 0x80 || (v.glyph != U' ' && v.colour != colour)) return false;
    }
    for (int k = cursorColumn; k < c; ++k) out.push_back(static_cast<char>(frame[r][k].glyph));
    cursorColumn = c;
    return true;
  }

  void drawCell(int r, int c, ViewCell v) {
    if ((cursorRow != r || cursorColumn != c) && !bridgeTo(r, c)) appendMove(out, r, c);
    if (v.glyph != U' ' && v.colour != colour) {
      appendColour(out, v.colour);
      colour = v.colour;
    }
    appendUtf8(out, v.glyph);
    frame[r][c] = v;
    cursorRow = r;
    // A terminal may give a non-ASCII glyph another width: place the next
    // cell explicitly.
    cursorColumn = v.glyph < 0x80 ? c + 1 : -1;
  }

  void drawRow(int r, const FrameRow& target) {
    for (int c = 0; c < Screen::COLUMNS; ++c)
      if (frame[r][c] != target[c]) drawCell(r, c, target[c]);
  }

  void resetColour() {
    if (colour != -1) out += "\x1b[0m";
    colour = -1;
  }

  // Scrolls the whole terminal up by n rows (n <= 25): its top rows go into
  // the scrollback, blank rows come in at the bottom.
  void scrollTerminal(int n) {
    resetColour();
    appendMove(out, rows - 1, 0);
    out.append(static_cast<std::size_t>(n), '\n');
    cursorRow = cursorColumn = -1;
    std::move(frame.begin() + n, frame.end(), frame.begin());
    std::fill(frame.end() - n, frame.end(), blankRow());
  }

  // Rows that left the top of the text area are written at the top of the
  // terminal and scrolled off it, in order, so they land in the scrollback;
  // the rest of the drawing then brings the visible rows back to the model.
  void flushScrolledOff(const Screen& screen) {
    const std::vector<TextRow>& off = screen.scrolledOff;
    std::size_t i = 0;
    while (i < off.size()) {
      int n = static_cast<int>(std::min<std::size_t>(off.size() - i, Screen::ROWS));
      for (int r = 0; r < n; ++r) {
        FrameRow target;
        for (int c = 0; c < Screen::COLUMNS; ++c) {
          const Cell& cell = off[i + r][c];
          target[c] = normalised(ViewCell{cp437Glyph(cell.code), cell.colour});
        }
        drawRow(r, target);
      }
      scrollTerminal(n);
      i += n;
    }
    screen.scrolledOff.clear();
  }

  // The terminal's top rows are blank now, in its default colour.
  void forgetFrame() {
    frame.fill(blankRow());
    colour = -1;
    cursorRow = cursorColumn = -1;
  }

  void clearTerminal() {
    out += "\x1b[0m\x1b[H\x1b[2J";
    forgetFrame();
  }

  void drawNotice() {
    clearTerminal();
    std::string notice = "Please enlarge the terminal to 80x25 for KORVEL (now " + std::to_string(columns) +
                         "x" + std::to_string(rows) + ")";
    if (static_cast<int>(notice.size()) > columns) notice.resize(static_cast<std::size_t>(columns));
    out += notice;
    cursorRow = cursorColumn = -1;
    g_saved.drawn = 1;
  }

  void present(const Screen& screen) {
    out.clear();
    if (g_resized) {
      g_resized = 0;
      querySize();
      needClear = true;
    }
    if (tooSmall) {
      if (!started || needClear) {
        drawNotice();
        started = true;
        needClear = false;
        noticeShown = true;
      }
      // Nothing of the model fits; rows that scroll off meanwhile are dropped.
      screen.scrolledOff.clear();
    } else {
      out += "\x1b[?25l";
      if (!started) {
        // Push what the terminal showed into its scrollback.
        out += "\x1b[0m";
        appendMove(out, rows - 1, 0);
        out.append(static_cast<std::size_t>(rows), '\n');
        forgetFrame();
        started = true;
        needClear = false;
      } else if (needClear || noticeShown) {
        clearTerminal();
        noticeShown = false;
        needClear = false;
      }
      flushScrolledOff(screen);
      for (int r = 0; r < Screen::ROWS; ++r) {
        FrameRow target;
        for (int c = 0; c < Screen::COLUMNS; ++c) target[c] = normalised(viewCell(screen, r + 1, c + 1));
        drawRow(r, target);
      }
      appendMove(out, screen.row - 1, std::min(screen.column, Screen::COLUMNS) - 1);
      cursorRow = cursorColumn = -1;
      out += "\x1b[?25h";
      g_saved.drawn = 1;
    }
    writeAll(outputFd, out.data(), out.size());
    shownVersion = screen.version;
    shownOnce = true;
    lastFrame = SteadyClock::now();
  }

  // Reads what the terminal has; waits at most `timeoutMs` (-1: no limit).
  // Returns GOT_BYTES, WAITED (the whole timeout passed with nothing typed)
  // or INTERRUPTED (a signal, or the end of input).
  enum ReadResult { GOT_BYTES, WAITED, INTERRUPTED };
  ReadResult readInput(int timeoutMs) {
    if (endOfInput) return INTERRUPTED;
    pollfd p[2] = {{inputFd, POLLIN, 0}, {g_resizePipe[0], POLLIN, 0}};
    int ready = ::poll(p, g_resizePipe[0] >= 0 ? 2 : 1, timeoutMs);
    if (ready == 0) {
      ++quietPolls;
      return WAITED;
    }
    if (ready < 0) return INTERRUPTED;
    if (p[1].revents & POLLIN) {
      drainResizePipe();
      return INTERRUPTED;
    }
    if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return INTERRUPTED;
    char buffer[4096];
    ssize_t n = ::read(inputFd, buffer, sizeof buffer);
    if (n > 0) {
      pending.append(buffer, static_cast<std::size_t>(n));
      pendingSince = SteadyClock::now();
      quietPolls = 0;
      return GOT_BYTES;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) endOfInput = true;
    return INTERRUPTED;
  }

  // The bytes after the pending ones have been waited for long enough: by the
  // clock, or by the count of empty polls when the clock stands still.
  bool pendingIsOld(SteadyClock::time_point now) const {
    return endOfInput || now - pendingSince >= ESCAPE_WAIT || quietPolls >= ESCAPE_POLLS;
  }

  // Turns the pending bytes into keys. An unfinished Escape sequence or
  // UTF-8 character waits for more bytes unless `final`.
  void decode(KeyQueue& keys, bool final) {
    const std::string& p = pending;
    std::size_t n = p.size();
    std::size_t i = 0;
    while (i < n) {
      auto b = static_cast<unsigned char>(p[i]);
      if (b == 0x1b) {
        std::size_t length = 0;
        std::string key;
        if (!escapeSequence(p, i, length, key)) {
          if (!final) break;
          keys.waiting.push_back(keys::ESCAPE);
          ++i;
          continue;
        }
        if (!key.empty()) keys.waiting.push_back(std::move(key));
        i += length;
        continue;
      }
      if (b >= 0x80) {
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length == 1) {  // a stray continuation byte
          ++i;
          continue;
        }
        if (i + length > n) {
          if (!final) break;
          i = n;
          continue;
        }
        char32_t c = b & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
          auto t = static_cast<unsigned char>(p[i + k]);
          if ((t & 0xC0) != 0x80) valid = false;
          c = (c << 6) | (t & 0x3F);
        }
        if (!valid) {
          ++i;
          continue;
        }
        // A typed character is a key when code page 437 has it; an overlong
        // form of an ASCII byte is not.
        if (const int code = c >= 0x80 ? cp437CodeOf(c) : 0)
          keys.waiting.emplace_back(1, static_cast<char>(code));
        i += length;
        continue;
      }
      if (b == '\r') {
        keys.waiting.push_back(keys::ENTER);
      } else if (b == '\n') {
        if (i == 0 || p[i - 1] != '\r') keys.waiting.push_back(keys::ENTER);
      } else if (b == 127 || b == 8) {
        keys.waiting.push_back(keys::BACKSPACE);
      } else if (b == '\t') {
        keys.waiting.push_back(keys::TAB);
      } else if (b == 3) {
        keys.waiting.push_back(keys::CTRL_C);
      } else if (b >= 32) {
        keys.waiting.emplace_back(1, static_cast<char>(b));
      }
      ++i;  // other control bytes are not keys of the program
    }
    pending.erase(0, i);
  }

  // An Escape sequence at p[i]: false when it is not complete yet; else its
  // length and key (empty for a sequence the program has no key for).
  static bool escapeSequence(const std::string& p, std::size_t i, std::size_t& length,
                             std::string& key) {
    std::size_t n = p.size();
    if (i + 1 >= n) return false;
    char kind = p[i + 1];
    if (kind == 'O') {
      if (i + 2 >= n) return false;
      length = 3;
      key = keyOfFinal(p[i + 2]);
      return true;
    }
    if (kind != '[') {  // Escape then another key (Alt+key, or Escape twice)
      length = 1;
      key = keys::ESCAPE;
      return true;
    }
    // Parameter bytes, then the final byte; the first parameter tells the
    // "~" keys apart.
    std::size_t j = i + 2;
    int first = 0;
    bool inFirst = true;
    while (j < n && static_cast<unsigned char>(p[j]) >= 0x20 && static_cast<unsigned char>(p[j]) < 0x40) {
      if (p[j] >= '0' && p[j] <= '9') {
        if (inFirst && first < 1000) first = first * 10 + (p[j] - '0');
      } else {
        inFirst = false;
      }
      ++j;
      if (j - i > 32) {  // runaway: drop what came
        length = j - i;
        return true;
      }
    }
    if (j >= n) return false;
    length = j - i + 1;
    char final = p[j];
    if (final == '~') {
      switch (first) {
        case 1: case 7: key = keys::HOME; break;
        case 2: key = keys::INSERT; break;
        case 3: key = keys::DELETE; break;
        case 4: case 8: key = keys::END; break;
        default: break;
      }
    } else {
      key = keyOfFinal(final);
    }
    return true;
  }

  static std::string keyOfFinal(char c) {
    switch (c) {
      case 'A': return keys::UP;
      case 'B': return keys::DOWN;
      case 'C': return keys::RIGHT;
      case 'D': return keys::LEFT;
      case 'H': return keys::HOME;
      case 'F': return keys::END;
      default: return {};
    }
  }
};

TerminalView::TerminalView(int inputFd, int outputFd) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.inputFd = inputFd;
  s.outputFd = outputFd;
  termios settings{};
  if (::tcgetattr(inputFd, &settings) == 0) {
    g_saved.inputFd = inputFd;
    g_saved.outputFd = outputFd;
    g_saved.settings = settings;
    g_saved.drawn = 0;
    termios raw = settings;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed before the start stay in the queue.
    if (::tcsetattr(inputFd, TCSANOW, &raw) == 0) g_saved.active = 1;
  }
  if (g_resizePipe[0] < 0 && ::pipe2(g_resizePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    g_resizePipe[0] = g_resizePipe[1] = -1;
  struct sigaction resize {};
  resize.sa_handler = onResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &resize, &s.oldResize);
  g_resized = 0;
  s.querySize();
}

TerminalView::~TerminalView() {
  restoreTerminal();
  ::sigaction(SIGWINCH, &state_->oldResize, nullptr);
}

void TerminalView::restoreTerminal() noexcept {
  if (!g_saved.active) return;
  g_saved.active = 0;
  if (g_saved.drawn)
    writeAll(g_saved.outputFd, RESTORE_DRAWN, sizeof RESTORE_DRAWN - 1);
  else
    writeAll(g_saved.outputFd, RESTORE_PLAIN, sizeof RESTORE_PLAIN - 1);
  ::tcsetattr(g_saved.inputFd, TCSANOW, &g_saved.settings);
}

int TerminalView::inputFd() const { return state_->inputFd; }

void TerminalView::present(const Screen& screen) { state_->present(screen); }

void TerminalView::pumpKeys(KeyQueue& keys, const Screen& screen) {
  State& s = *state_;
  SteadyClock::time_point now = SteadyClock::now();
  if (now >= s.nextInputPoll || ++s.callsSincePoll > CALLS_PER_POLL) {
    s.nextInputPoll = now + INPUT_INTERVAL;
    s.callsSincePoll = 0;
    if (s.readInput(0) == State::GOT_BYTES) s.decode(keys, false);
    if (!s.pending.empty() && s.pendingIsOld(now)) s.decode(keys, true);
  }
  bool changed = !s.shownOnce || screen.version != s.shownVersion || g_resized;
  if (changed && (now - s.lastFrame >= FRAME_INTERVAL || ++s.callsSinceFrame > CALLS_PER_FRAME)) {
    s.callsSinceFrame = 0;
    s.present(screen);
  }
}

void TerminalView::waitForKey(KeyQueue& keys, const Screen& screen) {
  State& s = *state_;
  s.present(screen);
  if (!s.pending.empty()) s.decode(keys, s.endOfInput);
  while (keys.waiting.empty()) {
    if (s.endOfInput) {
      s.decode(keys, true);
      if (keys.waiting.empty()) throw EndOfInput{};
      break;
    }
    int timeout = -1;
    if (!s.pending.empty()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          ESCAPE_WAIT - (SteadyClock::now() - s.pendingSince));
      timeout = static_cast<int>(std::max<long long>(0, left.count()));
    }
    const State::ReadResult got = s.readInput(timeout);
    if (got == State::GOT_BYTES) {
      s.decode(keys, false);
    } else if (!s.pending.empty() && (got == State::WAITED || s.pendingIsOld(SteadyClock::now()))) {
      // A wait that ran out is the Escape wait even when the clock stands still.
      s.decode(keys, true);
    }
    if (g_resized) s.present(screen);
  }
}

}  // namespace korvel
