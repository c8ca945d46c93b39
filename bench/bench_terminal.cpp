// Cost of the terminal view: a full screen of changed text presented into a
// pseudo-terminal's settings with the frames going to /dev/null, and the key
// poll of a search step when nothing was typed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "textio/devices/terminal_view.h"

namespace korvel {
namespace {

struct Terminal {
  int master = -1;
  int slave = -1;
  int sink = -1;
  Terminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::openpty(&master, &slave, nullptr, nullptr, &size);
    sink = ::open("/dev/null", O_WRONLY);
  }
  ~Terminal() {
    ::close(sink);
    ::close(slave);
    if (master >= 0) ::close(master);
  }
};

// A table-like screen whose every row differs between the two variants.
void fillScreen(Screen& s, int variant) {
  clearScreen(s);
  for (int r = 1; r <= 24; ++r) {
    setColour(s, (r + variant) % 15 + 1);
    std::string row = "  " + std::to_string(r + variant * 100) +
                      "  12-22-2026 13:45:07  123.4  45.6  1234  -12.3 dB \xB0";
    row.resize(79, variant ? '.' : ' ');
    writeText(s, row);
    lineEnd(s);
  }
  s.scrolledOff.clear();
}

void BM_PresentFullChangedScreen(benchmark::State& state) {
  Terminal t;
  TerminalView view(t.slave, t.sink);
  Screen screens[2];
  fillScreen(screens[0], 0);
  fillScreen(screens[1], 1);
  view.present(screens[1]);
  int i = 0;
  for (auto _ : state) {
    view.present(screens[i]);
    i ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFullChangedScreen);

void BM_PresentUnchangedScreen(benchmark::State& state) {
  Terminal t;
  TerminalView view(t.slave, t.sink);
  Screen screen;
  fillScreen(screen, 0);
  view.present(screen);
  for (auto _ : state) view.present(screen);
}
BENCHMARK(BM_PresentUnchangedScreen);

// One search step's key poll with nothing typed and nothing changed.
void BM_PumpKeysIdle(benchmark::State& state) {
  Terminal t;
  TerminalView view(t.slave, t.sink);
  Screen screen;
  fillScreen(screen, 0);
  view.present(screen);
  KeyQueue keys;
  for (auto _ : state) view.pumpKeys(keys, screen);
}
BENCHMARK(BM_PumpKeysIdle);

// A search that writes a row now and then: the model changes on every step.
void BM_PumpKeysWhileTheModelChanges(benchmark::State& state) {
  Terminal t;
  TerminalView view(t.slave, t.sink);
  Screen screen;
  view.present(screen);
  KeyQueue keys;
  for (auto _ : state) {
    putCharacter(screen, 'x');
    if (screen.column > 80) lineEnd(screen);
    view.pumpKeys(keys, screen);
  }
  screen.scrolledOff.clear();
}
BENCHMARK(BM_PumpKeysWhileTheModelChanges);

// A scan that shows a row at every step into a terminal that takes nothing
// at all (the pseudo-terminal is not read): the cost of a step while the
// view holds back its frames.
void BM_PumpKeysWhileTheTerminalTakesNothing(benchmark::State& state) {
  Terminal t;
  TerminalView view(t.slave, t.slave);
  Screen screen;
  KeyQueue keys;
  for (auto _ : state) {
    writeText(screen, "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927");
    lineEnd(screen);
    view.pumpKeys(keys, screen);
  }
  state.SetItemsProcessed(state.iterations());
  // The terminal goes away, so that the view has nobody left to wait for.
  ::close(t.master);
  t.master = -1;
}
BENCHMARK(BM_PumpKeysWhileTheTerminalTakesNothing);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
