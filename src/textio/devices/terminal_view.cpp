#include "textio/devices/terminal_view.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "textio/devices/coarse_clock.h"
#include "textio/devices/key_decoder.h"
#include "textio/devices/terminal_frame.h"
#include "textio/devices/terminal_queue.h"
#include "textio/devices/terminal_tty.h"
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
// Under a clock that stands still, the Escape wait is over after this many
// empty input polls.
constexpr long ESCAPE_POLLS = 12;

}  // namespace

struct TerminalView::State {
  int inputFd = -1;
  int outputFd = -1;

  // The terminal's size, and what it shows in its top 25 rows.
  int rows = Screen::ROWS;
  int columns = Screen::COLUMNS;
  bool tooSmall = false;
  bool started = false;  // the first drawing has made room for the model
  bool needClear = false;
  bool noticeShown = false;
  TerminalFrame frame;
  // Output not taken yet and rows bound for the scrollback. While the
  // terminal is behind no frame is made: it gets the newest model after.
  TerminalQueue queue;
  bool rowsLeft = false;  // the last frame left rows in the backlog

  std::uint64_t shownVersion = 0;
  bool shownOnce = false;
  SteadyClock::time_point lastFrame{};
  SteadyClock::time_point nextInputPoll{};
  // Calls of pumpKeys since the last input poll and the last frame: a clock
  // that does not move (a frozen test clock) must not stop either.
  long callsSincePoll = 0;
  long callsSinceFrame = 0;

  KeyDecoder decoder;
  SteadyClock::time_point pendingSince{};  // when the pending bytes came
  long quietPolls = 0;                     // input polls that found nothing since the last bytes
  bool endOfInput = false;

  struct sigaction oldResize {};

  void querySize() {
    terminalSize(outputFd, inputFd, rows, columns);
    frame.terminalRows = rows;
    tooSmall = rows < Screen::ROWS || columns < Screen::COLUMNS;
  }

  // A resize since the last look: the size is read again and the terminal
  // redrawn whole.
  void noteResize() {
    if (!takeTerminalResize()) return;
    querySize();
    needClear = true;
  }

  // The notice of a terminal too small for the screen, wrapped to its width.
  void drawNotice() {
    drawSizeNotice(frame, columns, rows);
    markTerminalDrawn();
  }

  // Draws the model and the next rows of the backlog into the output.
  void drawFrame(const Screen& screen) {
    frame.out.clear();
    takeRows(queue, screen.scrolledOff);
    noteResize();
    if (tooSmall) {
      if (!started || needClear) {
        drawNotice();
        started = true;
        needClear = false;
        noticeShown = true;
      }
      // Nothing of the model fits; rows that leave it meanwhile are dropped.
      dropRows(queue);
      rowsLeft = false;
    } else {
      frame.out += "\x1b[?25l";
      prepareTerminal(frame, !started, needClear || noticeShown);
      started = true;
      needClear = noticeShown = false;
      flushScrolledOff(frame, nextRows(queue));
      rowsLeft = !queue.backlog.empty();
      drawModel(frame, screen);
      frame.out += "\x1b[?25h";
      markTerminalDrawn();
    }
    queueOutput(queue, frame.out);
    shownVersion = screen.version;
    shownOnce = true;
  }

  // Shows the model and every row bound for the scrollback, waiting for
  // the terminal to take them.
  void present(const Screen& screen) {
    do {
      sendAll(queue);
      drawFrame(screen);
    } while (!queue.backlog.empty());
    sendAll(queue);
    lastFrame = SteadyClock::now();
  }

  // Something is to be drawn: the model has changed, rows wait for the
  // scrollback, or the terminal must be drawn again.
  bool wantsFrame(const Screen& screen) const {
    return !shownOnce || screen.version != shownVersion || !queue.backlog.empty() ||
           !screen.scrolledOff.empty() || terminalResizePending() || needClear;
  }

  // Shows the model once the terminal has taken what it was sent before;
  // never waits.
  void update(const Screen& screen, SteadyClock::time_point now) {
    lastFrame = now;
    takeRows(queue, screen.scrolledOff);
    sendSome(queue);
    if (behind(queue)) return;
    drawFrame(screen);
    sendSome(queue);
  }

  // After output was taken: what waited for the terminal is drawn now.
  void catchUp(const Screen& screen) {
    if (!behind(queue) && wantsFrame(screen)) update(screen, SteadyClock::now());
  }

  // Reads what the terminal has and decodes it; waits at most `timeoutMs`
  // (-1: no limit), and meanwhile writes output the terminal takes.
  // Returns GOT_BYTES, WAITED (the whole timeout passed with nothing
  // typed), WROTE (the terminal took output, nothing was typed) or
  // INTERRUPTED (a signal, or the end of input). Poll skips a descriptor -1.
  enum ReadResult { GOT_BYTES, WAITED, WROTE, INTERRUPTED };
  ReadResult readInput(int timeoutMs, KeyQueue& keys) {
    if (endOfInput) return INTERRUPTED;
    pollfd p[3] = {{inputFd, POLLIN, 0},
                   {resizeWakeFd(), POLLIN, 0},
                   {behind(queue) ? queue.output.fd : -1, POLLOUT, 0}};
    const int ready = ::poll(p, 3, timeoutMs);
    if (ready == 0) {
      ++quietPolls;
      return WAITED;
    }
    if (ready < 0) return INTERRUPTED;
    if (p[2].revents) sendSome(queue);
    if (p[1].revents & POLLIN) {
      drainResizeWake();
      return INTERRUPTED;
    }
    if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
      return p[2].revents ? WROTE : INTERRUPTED;
    char buffer[4096];
    const ssize_t n = ::read(inputFd, buffer, sizeof buffer);
    if (n > 0) {
      const std::string_view bytes(buffer, static_cast<std::size_t>(n));
      // What the user saw while typing decides: the notice (also when the
      // terminal has grown since but the screen is not drawn yet).
      if (tooSmall || noticeShown) {
        holdInput(bytes, keys);
      } else {
        decodeKeys(decoder, bytes, keys);
        pendingSince = SteadyClock::now();
        quietPolls = 0;
      }
      return GOT_BYTES;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) endOfInput = true;
    return INTERRUPTED;
  }

  // Keys typed while the notice shows are dropped, so that nothing happens
  // that the user could not see; only a Break still gets through.
  void holdInput(std::string_view bytes, KeyQueue& keys) {
    resetDecoder(decoder);
    if (bytes.find('\x03') != std::string_view::npos) keys.waiting.push_back(keys::CTRL_C);
  }

  // How long the pending bytes have waited for more: by the clock, or, when
  // the clock stands still or the wait ran out, the whole Escape wait.
  std::chrono::nanoseconds quietFor(SteadyClock::time_point now, bool waited) const {
    if (waited || endOfInput || quietPolls >= ESCAPE_POLLS) return ESCAPE_WAIT;
    return now - pendingSince;
  }

  // Takes what the terminal has now, without waiting.
  void pollInput(KeyQueue& keys, SteadyClock::time_point now) {
    readInput(0, keys);
    decodeQuiet(decoder, quietFor(now, false), keys);
  }
};

TerminalView::TerminalView(int inputFd, int outputFd)
    : TerminalView(inputFd, outputFd, TerminalStyle{}) {}

TerminalView::TerminalView(int inputFd, int outputFd, TerminalStyle style)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.inputFd = inputFd;
  s.outputFd = outputFd;
  enterRawMode(inputFd, outputFd);
  watchTerminalResize(s.oldResize);
  s.querySize();
  s.frame = makeTerminalFrame(style, s.rows);
  s.queue.output = openTerminalOutput(outputFd);
}

TerminalView::~TerminalView() {
  sendAll(state_->queue);
  restoreTerminal();
  closeTerminalOutput(state_->queue.output);
  ::sigaction(SIGWINCH, &state_->oldResize, nullptr);
}

void TerminalView::restoreTerminal() noexcept { restoreTerminalSettings(); }

int TerminalView::inputFd() const { return state_->inputFd; }

void TerminalView::present(const Screen& screen) { state_->present(screen); }

void TerminalView::show(const Screen& screen) { state_->update(screen, SteadyClock::now()); }

void TerminalView::pumpKeys(KeyQueue& keys, const Screen& screen) {
  State& s = *state_;
  const SteadyClock::time_point now = coarseNow();
  if (now >= s.nextInputPoll || ++s.callsSincePoll > CALLS_PER_POLL) {
    s.nextInputPoll = now + INPUT_INTERVAL;
    s.callsSincePoll = 0;
    s.pollInput(keys, now);
    // Rows a frame had no room for go once the terminal has taken it.
    takeRows(s.queue, screen.scrolledOff);
    if (s.rowsLeft && !behind(s.queue)) s.update(screen, now);
  }
  if (s.wantsFrame(screen) &&
      (now - s.lastFrame >= FRAME_INTERVAL || ++s.callsSinceFrame > CALLS_PER_FRAME)) {
    s.callsSinceFrame = 0;
    s.update(screen, now);
  }
}

void TerminalView::takeInput(KeyQueue& keys, const Screen& screen) {
  State& s = *state_;
  s.pollInput(keys, SteadyClock::now());
  s.catchUp(screen);
  if (keys.waiting.empty() && s.endOfInput) throw EndOfInput{};
}

void TerminalView::waitForKey(KeyQueue& keys, const Screen& screen) {
  State& s = *state_;
  s.update(screen, SteadyClock::now());
  if (s.endOfInput) decodeQuiet(s.decoder, ESCAPE_WAIT, keys);
  while (keys.waiting.empty()) {
    if (s.endOfInput) {
      decodeQuiet(s.decoder, ESCAPE_WAIT, keys);
      if (keys.waiting.empty()) throw EndOfInput{};
      break;
    }
    int timeout = -1;
    if (!s.decoder.pending.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          ESCAPE_WAIT - (SteadyClock::now() - s.pendingSince));
      timeout = static_cast<int>(std::max<long long>(0, left.count()));
    }
    const State::ReadResult got = s.readInput(timeout, keys);
    // A wait that ran out is the Escape wait even when the clock stands still.
    if (got != State::GOT_BYTES)
      decodeQuiet(s.decoder, s.quietFor(SteadyClock::now(), got == State::WAITED), keys);
    s.catchUp(screen);
  }
}

}  // namespace korvel
