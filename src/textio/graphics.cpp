#include "textio/graphics.h"

// Placeholder until the graphics mode is built: text mode only.
namespace korvel {

void enterGraphicsMode(Screen& s) {
  s.graphics = true;
  s.pixels.assign(Screen::WIDTH * Screen::HEIGHT, 0);
  clearScreen(s);
}
void drawLine(Screen&, Single, Single, Single, Single, int) {}
void drawBox(Screen&, Single, Single, Single, Single, int) {}
void drawCircle(Screen&, Single, Single, Single, int) {}
int pixelAt(const Screen& s, int x, int y) {
  if (!s.graphics || x < 0 || y < 0 || x >= Screen::WIDTH || y >= Screen::HEIGHT) return -1;
  return s.pixels[y * Screen::WIDTH + x];
}
void paintCell(Screen&, int, int) {}
void scrollPixels(Screen&) {}
void clearPixels(Screen& s) { std::fill(s.pixels.begin(), s.pixels.end(), 0); }

}  // namespace korvel
