#include "textio/devices/window_view.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "textio/devices/coarse_clock.h"
#include "textio/devices/key_decoder.h"
#include "textio/devices/terminal_view.h"
#include "textio/palette.h"
#include "textio/run_time_error.h"
#include "textio/screen_picture.h"

namespace korvel {

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto FRAME_INTERVAL = 30ms;  // at most this often while the program computes
constexpr int TERMINAL_WAIT_MS = 10;   // a wait's turn between the terminal and the window
// One look at SDL's events costs as much as a dozen search steps, so while
// the program computes the window's events are taken at most this often.
constexpr auto EVENT_INTERVAL = 4ms;

// The key of a key press that gives no text: Enter, editing and cursor
// keys, and Ctrl with a letter. Empty when the press is not a key of ours.
std::string keyOfPress(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::ENTER;
    case SDLK_BACKSPACE:
      return keys::BACKSPACE;
    case SDLK_TAB:
      return keys::TAB;
    case SDLK_ESCAPE:
      return keys::ESCAPE;
    case SDLK_UP:
      return keys::UP;
    case SDLK_DOWN:
      return keys::DOWN;
    case SDLK_LEFT:
      return keys::LEFT;
    case SDLK_RIGHT:
      return keys::RIGHT;
    case SDLK_HOME:
      return keys::HOME;
    case SDLK_END:
      return keys::END;
    case SDLK_INSERT:
      return keys::INSERT;
    case SDLK_DELETE:
      return keys::DELETE;
    case SDLK_PAUSE:
      return ctrl ? keys::CTRL_BREAK : std::string();
    default:
      break;
  }
  if (ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z)
    return std::string(1, static_cast<char>(key.sym - SDLK_a + 1));
  return {};
}

// Nothing but the terminal view writes to the terminal: while SDL and the
// drivers under it start and stop (the points where they print warnings of
// their own), a standard error that is a terminal goes to /dev/null.
struct QuietStandardError {
  int saved = -1;
  QuietStandardError() {
    if (!::isatty(STDERR_FILENO)) return;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    std::fflush(stderr);
    saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStandardError() {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

// SDL's own log goes nowhere.
void discardLog(void*, int, SDL_LogPriority, const char*) {}

class WindowView final : public Device {
 public:
  explicit WindowView(TerminalView& terminal) : terminal_(terminal) {}
  ~WindowView() override {
    const QuietStandardError quiet;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  void present(const Screen& screen) override {
    terminal_.present(screen);
    draw(screen);
  }

  void pumpKeys(KeyQueue& keys, const Screen& screen) override {
    const SteadyClock::time_point now = coarseNow();
    if (now >= nextEvents_) {
      nextEvents_ = now + EVENT_INTERVAL;
      takeEvents(keys);
    }
    terminal_.pumpKeys(keys, screen);
    if ((screen.version != shownVersion_ || exposed_ || !window_) &&
        now - lastFrame_ >= FRAME_INTERVAL)
      draw(screen);
  }

  void waitForKey(KeyQueue& keys, const Screen& screen) override {
    terminal_.show(screen);
    draw(screen);
    const int fd = terminal_.inputFd();
    for (;;) {
      takeEvents(keys);
      if (!keys.waiting.empty()) return;
      // The terminal's keys; at the end of its input it throws EndOfInput.
      terminal_.takeInput(keys, screen);
      if (!keys.waiting.empty()) return;
      if (exposed_) draw(screen);
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, TERMINAL_WAIT_MS);
    }
  }

 private:
  // Opens the window the first time the screen is in graphics mode; until
  // then a text program needs no window. A failure leaves the terminal alone.
  bool open() {
    if (window_ || failed_) return window_ != nullptr;
    const QuietStandardError quiet;
    int width = 1280, height = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      for (auto [w, h] : {std::pair{1280, 960}, {960, 720}, {640, 480}}) {
        width = w;
        height = h;
        if (w <= usable.w && h <= usable.h) break;
      }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow("KORVEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   Screen::WIDTH, Screen::HEIGHT);
    if (!texture_) {
      if (renderer_) SDL_DestroyRenderer(renderer_);
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
      renderer_ = nullptr;
      failed_ = true;
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  // The picture in the largest 4:3 area of the window, black around it.
  void draw(const Screen& screen) {
    shownVersion_ = screen.version;
    lastFrame_ = SteadyClock::now();
    exposed_ = false;
    if (!window_ && (!screen.graphics || !open())) return;
    const std::vector<std::uint8_t> picture = screenPicture(screen);
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &data, &pitch) != 0) return;
    for (int y = 0; y < Screen::HEIGHT; ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data) + y * pitch);
      const std::uint8_t* source = picture.data() + static_cast<std::size_t>(y) * Screen::WIDTH;
      for (std::size_t x = 0; x < Screen::WIDTH; ++x)
        line[x] = 0xFF000000u | PALETTE[source[x] & 15u];
    }
    SDL_UnlockTexture(texture_);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect area{0, 0, width, height};
    if (width * 3 > height * 4) {
      area.w = height * 4 / 3;
      area.x = (width - area.w) / 2;
    } else {
      area.h = width * 3 / 4;
      area.y = (height - area.h) / 2;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
  }

  // Moves the window's key presses into the queue. Closing the window ends
  // the input like closing the terminal.
  void takeEvents(KeyQueue& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          throw EndOfInput{};
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw EndOfInput{};
          exposed_ = true;
          break;
        case SDL_TEXTINPUT:
          decodeTypedText(event.text.text, keys);
          break;
        case SDL_KEYDOWN: {
          std::string key = keyOfPress(event.key.keysym);
          if (!key.empty()) keys.waiting.push_back(std::move(key));
          break;
        }
        default:
          break;
      }
    }
  }

  TerminalView& terminal_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool failed_ = false;
  bool exposed_ = false;
  std::uint64_t shownVersion_ = 0;
  SteadyClock::time_point lastFrame_{};
  SteadyClock::time_point nextEvents_{};
};

}  // namespace

std::unique_ptr<Device> makeWindowView(TerminalView& terminal) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return nullptr;
  // The program keeps its own handlers for SIGINT and SIGTERM (they restore
  // the terminal).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(discardLog, nullptr);
  const QuietStandardError quiet;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<WindowView>(terminal);
}

}  // namespace korvel
