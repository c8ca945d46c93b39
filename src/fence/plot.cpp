#include "fence/plot.h"

#include <string>

#include "textio/graphics.h"
#include "textio/number_text.h"
#include "textio/pc.h"
#include "textio/print_layout.h"

namespace korvel {

namespace {

constexpr Single ELEVATION_SCALE = 1.6f;  // pixels per degree of elevation

// The pixel column of an azimuth: 0 degrees at x = 8, 1.6 pixels a degree.
Single azimuthX(Single azimuth) { return static_cast<Single>(1.6f * double{azimuth} + 8.0); }

// Pixel row of an elevation (0 degrees on the axis at y = 144).
Single elevationY(Single elevation) {
  return static_cast<Single>(144.0 - double{ELEVATION_SCALE} * double{elevation});
}

// Pixel row of a signal in dB (0 dB at the top, -36 dB on the axis).
Single signalY(Single signal) { return static_cast<Single>(-4.0 * double{signal}); }

void printAt(Pc& pc, int row, int column, std::string_view text) {
  locate(pc.screen, row, column);
  printLine(TextSink::of(pc), text);
}

}  // namespace

void drawPlotFrame(Pc& pc, Single observerLatitude, Single observerLongitude,
                   std::string_view objectName, std::string_view secondaryName) {
  Screen& s = pc.screen;
  const TextSink console = TextSink::of(pc);

  enterGraphicsMode(s);
  // The labels printed before the frame names a colour are white, like the
  // rest of the labels.
  setColour(s, 15);

  locate(s, 20, 1);
  printItem(console, "000  025  050  075  100  125  150  175  200  225  250  275  300  325  350  ");

  for (Single a = 0; a <= 360; a = static_cast<Single>(double{a} + 25.0)) {
    const Single x = azimuthX(a);
    drawLine(s, x, 144, x, 150, 15);  // tick
    drawLine(s, x, 144, x, 1, 8);     // grid line
  }

  for (Single e = 0; e <= 90; e = static_cast<Single>(double{e} + 10.0)) {
    const Single y = static_cast<Single>(double{ELEVATION_SCALE} * double{e});
    drawLine(s, 1, y, 640, y, 8);
    const int row = roundToWhole(19.0 - double{e} / 5.0);
    const std::string label = numberText(e);
    printAt(pc, row, 1, std::string_view(label).substr(label[0] == ' ' ? 1 : 0));
    setColour(s, 14);
    locate(s, row, 77);
    printNumber(console, static_cast<Single>(double{e} * 36.0 / 90.0 - 36.0));
    endLine(console);
    setColour(s, 15);
  }

  drawLine(s, 1, 144, 640, 144, 15);  // horizontal axis

  setColour(s, 7);
  printAt(pc, 1, 5, "ELEVATION");
  setColour(s, 14);
  printAt(pc, 1, 74, "dB");
  setColour(s, 15);

  // Legend: each key's colour box and its text.
  drawBox(s, 1, 170, 40, 173, 10);
  printAt(pc, 22, 9, "KORVEL   EL");
  drawBox(s, 1, 178, 40, 181, 12);
  printAt(pc, 23, 9, "Observer EL");
  drawBox(s, 220, 170, 260, 173, 14);
  printAt(pc, 22, 39, "SIG fm KORVEL");
  drawBox(s, 220, 178, 260, 181, 13);
  locate(s, 23, 39);
  printItem(console, "SIG fm ");
  printLine(console, secondaryName);

  locate(s, 1, 30);
  printItem(console, "NAVKORVEL ");
  printItem(console, objectName);
  printLine(console, " INTERCEPTS");

  printAt(pc, 2, 35, "Tev Strimbek, QZ0VLT");

  locate(s, 22, 65);
  printItem(console, "Observer");
  printNumber(console, observerLatitude);
  printLine(console, "N");
  locate(s, 23, 65);
  printItem(console, "Observer");
  printNumber(console, observerLongitude);
  printLine(console, "W");

  locate(s, 25, 1);
  printItem(console, "Hit 'Q' at any time to STOP...");
}

void plotCrossingMarks(Pc& pc, const Crossing& crossing) {
  Screen& s = pc.screen;
  const Single x = azimuthX(crossing.observer.azimuth);
  drawCircle(s, x, elevationY(crossing.observer.elevation), 1, 12);
  drawCircle(s, x, elevationY(crossing.fence.elevation), 1, 10);
  drawCircle(s, x, signalY(crossing.signalFence), 1, 14);
  drawCircle(s, x, signalY(crossing.signalSecondary), 1, 13);
  printAt(pc, 1, 40, crossing.objectName);
}

void plotNote(Pc& pc, std::string_view text) {
  Screen& s = pc.screen;
  const int row = s.row;
  const int column = s.column;
  locate(s, 24, 1);
  writeRaw(TextSink::of(pc), text.substr(0, Screen::COLUMNS));
  locate(s, row, column);
}

}  // namespace korvel
