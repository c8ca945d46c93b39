// The pass plot on a headless PC: the frame's texts, colours and pixels,
// and the marks of a crossing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fence/plot.h"
#include "support/scripted_device.h"
#include "textio/framebuffer.h"
#include "textio/pc.h"

namespace korvel {
namespace {

struct Placed {
  int row, column;
  std::string text;
  int colour;
};

// The rows a list of texts placed at their columns makes (trailing blanks
// removed, like rowText).
std::vector<std::string> rowsOf(const std::vector<Placed>& placed) {
  std::vector<std::string> rows(Screen::ROWS, std::string(80, ' '));
  for (const Placed& p : placed)
    rows[static_cast<std::size_t>(p.row - 1)].replace(static_cast<std::size_t>(p.column - 1),
                                                      p.text.size(), p.text);
  for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
  return rows;
}

// The crossing whose marks the plot draws: the observer's azimuth and
// elevation, the fence elevation and the two signals.
Crossing crossingOf(Single azimuth, Single observerEl, Single fenceEl, Single sigFence,
                    Single sigSecondary, const std::string& name = "ISS  ") {
  Crossing c;
  c.objectName = name;
  c.observer = {azimuth, observerEl, 1000};
  c.fence = {91.5f, fenceEl, 1000};
  c.signalFence = sigFence;
  c.signalSecondary = sigSecondary;
  return c;
}

class PlotTest : public ::testing::Test {
 protected:
  PlotTest() { pc.device = &device; }
  void frame(Single latitude = 39, Single longitude = 76.5f, std::string_view name = "ISS  ",
             std::string_view secondary = "Jordan Ala") {
    drawPlotFrame(pc, latitude, longitude, name, secondary);
  }
  int pixel(int x, int y) const { return pixelAt(pc.screen, x, y); }
  int colourAt(int row, int column) const {
    return pc.screen.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]
        .colour;
  }

  Pc pc;
  ScriptedDevice device;
};

// Everything the frame prints for observer 39 N 76.5 W, satellite "ISS  ".
std::vector<Placed> frameTexts() {
  std::vector<Placed> t = {
      {20, 1, "000  025  050  075  100  125  150  175  200  225  250  275  300  325  350", 15},
      {1, 5, "ELEVATION", 7},
      {1, 74, "dB", 14},
      {22, 9, "KORVEL   EL", 15},
      {23, 9, "Observer EL", 15},
      {22, 39, "SIG fm KORVEL", 15},
      {23, 39, "SIG fm Jordan Ala", 15},
      {1, 30, "NAVKORVEL ISS   INTERCEPTS", 15},
      {2, 35, "Tev Strimbek, QZ0VLT", 15},
      {22, 65, "Observer 39 N", 15},
      {23, 65, "Observer 76.5 W", 15},
      {25, 1, "Hit 'Q' at any time to STOP...", 15},
  };
  const char* decibels[] = {"-36", "-32", "-28", "-24", "-20", "-16", "-12", "-8", "-4", " 0"};
  for (int i = 0; i < 10; ++i) {
    const int row = 19 - 2 * i;
    t.push_back({row, 1, std::to_string(10 * i), 15});
    t.push_back({row, 77, decibels[i], 14});
  }
  return t;
}

TEST_F(PlotTest, FrameTextsStandInTheirRowsColumnsAndColours) {
  frame();
  EXPECT_TRUE(pc.screen.graphics);
  const std::vector<Placed> placed = frameTexts();
  const std::vector<std::string> rows = rowsOf(placed);
  for (int r = 1; r <= Screen::ROWS; ++r)
    EXPECT_EQ(rowText(pc.screen, r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  for (const Placed& p : placed)
    for (std::size_t i = 0; i < p.text.size(); ++i)
      if (p.text[i] != ' ') {
        EXPECT_EQ(colourAt(p.row, p.column + static_cast<int>(i)), p.colour)
            << p.text << " at " << p.row << "," << p.column << "+" << i;
      }
  // The name starts in column 40; the stop hint leaves the cursor on row 25.
  EXPECT_EQ(rowText(pc.screen, 1).substr(39, 5), "ISS  ");
  EXPECT_EQ(pc.screen.row, 25);
  EXPECT_EQ(pc.screen.column, 31);
}

TEST_F(PlotTest, EmptySecondaryNameLeavesItsLegendText) {
  frame(39, 76.5f, "AO-07", "");
  EXPECT_EQ(rowText(pc.screen, 23).substr(38, 8), "SIG fm  ");
  EXPECT_EQ(rowText(pc.screen, 1).substr(29, 26), "NAVKORVEL AO-07 INTERCEPTS");
}

TEST_F(PlotTest, FramePixels) {
  frame();
  // vertical grid lines every 40 pixels from x = 8 to 568, up to y = 1
  for (int a = 0; a <= 350; a += 25) {
    const int x = a * 8 / 5 + 8;
    EXPECT_EQ(pixel(x, 90), 8) << x;    // grid
    EXPECT_EQ(pixel(x, 148), 15) << x;  // tick
    EXPECT_EQ(pixel(x, 150), 15) << x;
    EXPECT_EQ(pixel(x, 151), 0) << x;
  }
  EXPECT_EQ(pixel(168, 1), 8);   // a grid line's top end
  EXPECT_EQ(pixel(608, 90), 0);  // no grid line past 350 degrees
  EXPECT_EQ(pixel(9, 90), 0);
  // horizontal grid lines every 16 pixels, the axis on y = 144
  for (int y = 16; y < 144; y += 16) {
    EXPECT_EQ(pixel(300, y), 8) << y;
    EXPECT_EQ(pixel(300, y + 1), 0) << y;
    EXPECT_EQ(pixel(600, y), 8) << y;
  }
  EXPECT_EQ(pixel(0, 16), 0);  // the lines start at x = 1
  EXPECT_EQ(pixel(1, 144), 15);
  EXPECT_EQ(pixel(300, 144), 15);
  EXPECT_EQ(pixel(639, 144), 15);
  EXPECT_EQ(pixel(300, 143), 0);
  // legend keys
  struct Box {
    int x1, y1, x2, y2, colour;
  };
  for (const Box& b : {Box{1, 170, 40, 173, 10}, Box{1, 178, 40, 181, 12},
                       Box{220, 170, 260, 173, 14}, Box{220, 178, 260, 181, 13}}) {
    EXPECT_EQ(pixel(b.x1, b.y1), b.colour);
    EXPECT_EQ(pixel(b.x2, b.y2), b.colour);
    EXPECT_EQ(pixel(b.x1 - 1, b.y1), 0);
    EXPECT_EQ(pixel(b.x2 + 1, b.y2), 0);
    EXPECT_EQ(pixel(b.x1, b.y1 - 1), 0);
    EXPECT_EQ(pixel(b.x2, b.y2 + 1), 0);
  }
  // text cells are painted over the lines: "ELEVATION" covers the top grid line
  int white = 0, grey = 0;
  for (int x = 32; x < 104; ++x) {
    white += pixel(x, 0) == 7;
    grey += pixel(x, 0) == 8;
  }
  EXPECT_EQ(grey, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(pixel(120, 0), 8);
}

TEST_F(PlotTest, CrossingMarks) {
  // Only one mark of each case lands on the screen: the others go far above.
  const Single away = 100;  // dB above 0: y = -400
  const Single high = 200;  // degrees: y = -176
  struct Case {
    const char* what;
    Single azimuth, observerEl, fenceEl, sigFence, sigSecondary;
    int x, y, colour;
  };
  const Case cases[] = {
      {"observer elevation", 110, 31.25f, high, away, away, 184, 94, 12},
      {"fence elevation", 110, high, 31.25f, away, away, 184, 94, 10},
      {"signal via fence", 111, high, high, -10.25f, away, 186, 41, 14},
      {"signal via secondary", 111, high, high, away, -30, 186, 120, 13},
      {"azimuth 0 on the first grid line", 0, 50, high, away, away, 8, 64, 12},
      {"azimuth 359.9 past the last grid line", 359.9f, 50, high, away, away, 584, 64, 12},
      {"fence elevation below the horizon", 200, high, -5, away, away, 328, 152, 10},
      {"signal 0.1 dB on the top row", 47, high, high, 0.1f, away, 83, 0, 14},
      {"signal -49.8 dB on the bottom row", 47, high, high, away, -49.8f, 83, 199, 13},
  };
  for (const Case& c : cases) {
    frame();
    plotCrossingMarks(pc,
                      crossingOf(c.azimuth, c.observerEl, c.fenceEl, c.sigFence, c.sigSecondary));
    for (int dx = -1; dx <= 1; ++dx)
      EXPECT_EQ(pixel(c.x + dx, c.y), c.colour) << c.what << " dx " << dx;
    EXPECT_NE(pixel(c.x - 2, c.y), c.colour) << c.what;
    EXPECT_NE(pixel(c.x + 2, c.y), c.colour) << c.what;
    if (c.y > 0) {
      EXPECT_NE(pixel(c.x, c.y - 1), c.colour) << c.what;
    }
    if (c.y < 199) {
      EXPECT_NE(pixel(c.x, c.y + 1), c.colour) << c.what;
    }
  }
}

TEST_F(PlotTest, MarksOffTheScreenAreNotDrawn) {
  frame();
  const std::vector<std::uint8_t> before = pc.screen.pixels;
  // 0.2 dB is y = -1, -49.9 dB is y = 200
  plotCrossingMarks(pc, crossingOf(47, 200, 200, 0.2f, -49.9f));
  EXPECT_EQ(pc.screen.pixels, before);
}

TEST_F(PlotTest, FourMarksAndTheNameOfOneCrossing) {
  frame();
  plotCrossingMarks(pc, crossingOf(110, 31.25f, 60, -10.25f, -30, "AO-07"));
  EXPECT_EQ(pixel(184, 94), 12);
  EXPECT_EQ(pixel(185, 48), 10);
  EXPECT_EQ(pixel(183, 41), 14);
  EXPECT_EQ(pixel(184, 120), 13);
  EXPECT_EQ(rowText(pc.screen, 1).substr(29, 26), "NAVKORVEL AO-07 INTERCEPTS");
  EXPECT_EQ(colourAt(1, 40), 15);
  EXPECT_EQ(pc.screen.row, 2);
}

TEST_F(PlotTest, LongitudeEndingInColumn80PushesWToRow24AndScrolls) {
  frame(39, 104.25f, "ISS  ", "Gila River AZ");
  // After the scroll every row of the text area stands one row higher.
  EXPECT_EQ(rowText(pc.screen, 1), std::string(34, ' ') + "Tev Strimbek, QZ0VLT");
  EXPECT_EQ(rowText(pc.screen, 19).substr(0, 8), "000  025");
  EXPECT_EQ(rowText(pc.screen, 22), std::string(8, ' ') + "Observer EL" + std::string(19, ' ') +
                                        "SIG fm Gila River AZ" + std::string(6, ' ') +
                                        "Observer 104.25");
  EXPECT_EQ(rowText(pc.screen, 23), "W");
  EXPECT_EQ(rowText(pc.screen, 24), "");
  EXPECT_EQ(rowText(pc.screen, 25), "Hit 'Q' at any time to STOP...");
  // The pixels moved up by 8 as well.
  EXPECT_EQ(pixel(300, 136), 15);  // the axis
  EXPECT_EQ(pixel(300, 137), 0);
  EXPECT_EQ(pixel(48, 140), 15);  // a tick
  EXPECT_EQ(pixel(1, 162), 10);   // the legend key of the fence elevation
  EXPECT_EQ(pixel(1, 170), 12);
  for (int y = 184; y < 192; ++y)
    for (int x = 0; x < 640; x += 7) EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(PlotTest, NoteOnTheFreeRowBelowTheLegend) {
  // Row 24 is free below the frame, also when a long longitude has scrolled
  // it; the note neither scrolls the chart nor moves the cursor.
  for (const Single longitude : {76.5f, 104.25f}) {
    frame(39, longitude, "ISS  ", "Gila River AZ");
    const std::vector<std::uint8_t> before = pc.screen.pixels;
    std::vector<std::string> rows;
    for (int r = 1; r <= 23; ++r) rows.push_back(rowText(pc.screen, r));
    const std::string note(85, 'x');  // longer than a row: cut to one
    plotNote(pc, note);
    EXPECT_EQ(rowText(pc.screen, 24), std::string(80, 'x')) << longitude;
    for (int r = 1; r <= 23; ++r)
      EXPECT_EQ(rowText(pc.screen, r), rows[static_cast<std::size_t>(r - 1)]);
    EXPECT_EQ(rowText(pc.screen, 25), "Hit 'Q' at any time to STOP...");
    EXPECT_EQ(pc.screen.row, 25);
    EXPECT_EQ(pc.screen.column, 31);
    // Only row 24's pixels changed.
    for (std::size_t i = 0; i < before.size(); ++i)
      if (i / Screen::WIDTH < 184) {
        ASSERT_EQ(pc.screen.pixels[i], before[i]) << i % Screen::WIDTH << "," << i / Screen::WIDTH;
      }
  }
}

}  // namespace
}  // namespace korvel
