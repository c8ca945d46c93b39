// A one-line progress bar on standard error while a long search runs: shown
// only on a terminal and only once the run has lasted a second; it leaves
// no trace when it is taken away.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace korvel::passes {

struct ProgressBar {
  int fd = 2;
  bool enabled = false;  // the descriptor is a terminal
  bool shown = false;
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point lastDrawn;
};

ProgressBar progressBarOn(int fd);
// Draws the bar when it is due (after the first second, then at most ten
// times a second).
void showProgress(ProgressBar& bar, std::size_t done, std::size_t total, std::size_t crossings);
// Takes the bar off the line, leaving the cursor where the bar began.
void hideProgress(ProgressBar& bar);

// The bar's text in `width` columns: "[####......] 1234/20000 objects, 567 crossings, 2.3 s".
std::string progressLine(std::size_t done, std::size_t total, std::size_t crossings, double seconds,
                         std::size_t width);

}  // namespace korvel::passes
