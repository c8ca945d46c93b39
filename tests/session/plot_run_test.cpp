// A whole Plot run of the ISS under the fixed clock: the frame as the run
// draws it, the four marks of the first visible crossing where the File run
// of the same fixture reports that crossing, and KORVEL.PNG as the screen
// stood when "q" ended the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/iss_record.h"
#include "support/png_decode.h"
#include "support/session.h"
#include "textio/framebuffer.h"

namespace korvel {
namespace {

using testing::ISS_RECORD;
using testing::Session;

// Answers the prompts from the session's script. At a key poll, when the
// screen changed since its last look and `seen` holds, it keeps a copy of the
// screen and types "q", once.
class StopWhenSeen final : public Device {
 public:
  StopWhenSeen(ScriptedDevice& prompts, std::function<bool(const Screen&)> seen)
      : prompts_(prompts), seen_(std::move(seen)) {}

  void present(const Screen& screen) override { prompts_.present(screen); }
  void waitForKey(KeyQueue& keys, const Screen& screen) override {
    prompts_.waitForKey(keys, screen);
  }
  void pumpKeys(KeyQueue& keys, const Screen& screen) override {
    if (copy || (looked_ && screen.version == lastVersion_)) return;
    looked_ = true;
    lastVersion_ = screen.version;
    if (!seen_(screen)) return;
    copy = screen;
    typeText(keys, "q");
  }

  std::optional<Screen> copy;

 private:
  ScriptedDevice& prompts_;
  std::function<bool(const Screen&)> seen_;
  bool looked_ = false;
  std::uint64_t lastVersion_ = 0;
};

// The chart: the pixels above the legend keys, outside the text cells.
constexpr int CHART_BOTTOM = 160;

int chartPixels(const Screen& s, int colour) {
  int count = 0;
  for (int y = 0; y < CHART_BOTTOM; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x)
      count +=
          s.rows[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(x / 8)].code == ' ' &&
          pixelAt(s, x, y) == colour;
  return count;
}

// A report row on the screen: it starts with the object's name.
bool reportRowShown(const Screen& s) {
  for (int r = 1; r <= Screen::SCROLL_ROWS; ++r)
    if (rowText(s, r).starts_with("ISS  ")) return true;
  return false;
}

// The first crossing as the File run reports it.
struct Reported {
  float fenceElevation = 0, observerAzimuth = 0, observerElevation = 0, signal = 0;
};

std::vector<std::string> fieldsOf(const std::string& record) {
  std::vector<std::string> fields;
  std::stringstream in(record);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

int pixelOf(double v) { return static_cast<int>(std::nearbyint(v)); }

using Decoded = testing::DecodedPng;
using testing::decodePng;

// The 25 rows of the frame for observer 39 N 76.5 W and the ISS, with the
// secondary transmitter of that longitude.
std::vector<std::string> frameRows() {
  std::vector<std::string> rows(Screen::ROWS, std::string(80, ' '));
  auto put = [&](int row, int column, const std::string& text) {
    rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                    text.size(), text);
  };
  put(20, 1, "000  025  050  075  100  125  150  175  200  225  250  275  300  325  350");
  const char* decibels[] = {"-36", "-32", "-28", "-24", "-20", "-16", "-12", "-8", "-4", " 0"};
  for (int i = 0; i < 10; ++i) {
    put(19 - 2 * i, 1, std::to_string(10 * i));
    put(19 - 2 * i, 77, decibels[i]);
  }
  put(1, 5, "ELEVATION");
  put(1, 74, "dB");
  put(22, 9, "KORVEL   EL");
  put(23, 9, "Observer EL");
  put(22, 39, "SIG fm KORVEL");
  put(23, 39, "SIG fm Jordan Ala");
  put(1, 30, "NAVKORVEL ISS   INTERCEPTS");
  put(2, 35, "Tev Strimbek, QZ0VLT");
  put(22, 65, "Observer 39 N");
  put(23, 65, "Observer 76.5 W");
  put(25, 1, "Hit 'Q' at any time to STOP...");
  for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
  return rows;
}

// A File run stopped after its first row; the values of its first record.
Reported firstReportedCrossing() {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  StopWhenSeen stop(s.device, reportRowShown);
  s.pc.device = &stop;
  s.answer("", "", "", "", "", "f", "", "q");
  EXPECT_EQ(s.run(), "quit");
  std::stringstream file(s.readFile("KORVEL.OUT"));
  std::string header, record;
  std::getline(file, header);
  std::getline(file, record);
  const std::vector<std::string> f = fieldsOf(record);
  EXPECT_EQ(f.size(), 9u) << record;
  EXPECT_EQ(f.at(0), "\"ISS  \"");
  Reported r;
  if (f.size() != 9) return r;
  r.fenceElevation = std::stof(f[3]);
  r.observerAzimuth = std::stof(f[5]);
  r.observerElevation = std::stof(f[6]);
  r.signal = std::stof(f[8]);
  return r;
}

TEST(PlotRun, FirstCrossingOnTheFrameAndInThePicture) {
  const Reported crossing = firstReportedCrossing();
  ASSERT_GT(crossing.observerElevation, 0);

  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  StopWhenSeen stop(s.device, [](const Screen& screen) { return chartPixels(screen, 12) > 0; });
  s.pc.device = &stop;
  s.answer("", "", "", "", "", "p", "", "q");
  EXPECT_EQ(s.run(), "quit");
  ASSERT_TRUE(stop.copy) << "no crossing was plotted";
  const Screen& plot = *stop.copy;
  auto pixel = [&](int x, int y) { return pixelAt(plot, x, y); };

  // The frame's texts, with the name in the title from column 40.
  const std::vector<std::string> rows = frameRows();
  for (int r = 1; r <= Screen::ROWS; ++r)
    EXPECT_EQ(rowText(plot, r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  EXPECT_EQ(rowText(plot, 1).substr(39, 5), "ISS  ");

  // The four marks: three pixels in a row each, at the crossing's azimuth.
  // (For this fixture azimuth 154.1 gives x = 255; the fence elevation of
  // -4.3 degrees puts the green mark below the axis, on y = 151.)
  const int x = pixelOf(1.6 * crossing.observerAzimuth + 8);
  struct Mark {
    const char* what;
    int y, colour;
  };
  const Mark marks[] = {
      {"observer elevation", pixelOf(144 - 1.6 * crossing.observerElevation), 12},
      {"fence elevation", pixelOf(144 - 1.6 * crossing.fenceElevation), 10},
      {"signal via the fence transmitter", pixelOf(-4.0 * crossing.signal), 14},
  };
  for (std::size_t i = 0; i < std::size(marks); ++i) {
    const Mark& m = marks[i];
    bool covered = false;  // by a later mark on the same pixel row
    for (std::size_t j = i + 1; j < std::size(marks); ++j) covered |= marks[j].y == m.y;
    if (covered) continue;
    for (int dx = -1; dx <= 1; ++dx)
      EXPECT_EQ(pixel(x + dx, m.y), m.colour) << m.what << " dx " << dx;
    EXPECT_EQ(chartPixels(plot, m.colour), 3) << m.what << ": nowhere else in the chart";
  }
  // The signal via the secondary transmitter is not in the file: its mark is
  // somewhere in the same column.
  int secondary = 0;
  for (int y = 0; y < 170; ++y) secondary += pixel(x, y) == 13;
  EXPECT_EQ(secondary, 1);

  // Grid and axis wherever no text and no mark covers them: the vertical
  // lines from y = 1, the horizontal ones every 16 pixels from x = 1 (up to
  // the dB labels, whose trailing blanks are painted too), the axis on
  // y = 144 with the ticks below it.
  auto open = [&](int px, int y) {
    return std::abs(px - x) > 1 &&
           plot.rows[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(px / 8)].code == ' ';
  };
  int gridPixels = 0;
  for (int a = 0; a <= 350; a += 25) {
    const int gx = a * 8 / 5 + 8;
    if (std::abs(gx - x) <= 1) continue;
    for (int y = 1; y < 144; ++y)
      if (open(gx, y)) {
        EXPECT_EQ(pixel(gx, y), 8) << gx << "," << y;
        ++gridPixels;
      }
    EXPECT_EQ(pixel(gx, 150), 15) << gx;
    EXPECT_EQ(pixel(gx, 151), 0) << gx;
  }
  for (int y = 16; y <= 144; y += 16) {
    EXPECT_EQ(pixel(0, y), 0) << y;
    for (int px = 1; px < 608; ++px)
      if (open(px, y)) {
        EXPECT_EQ(pixel(px, y), y == 144 ? 15 : 8) << px << "," << y;
        ++gridPixels;
      }
  }
  EXPECT_GT(gridPixels, 5000);
  EXPECT_EQ(pixel(639, 144), 15);

  // "q" ended the run: the picture is the screen as it stood, and the help
  // screen followed.
  const Decoded picture = decodePng((s.directory() / "KORVEL.PNG").string());
  EXPECT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.height, 200u);
  EXPECT_TRUE(picture.indices == plot.pixels) << "KORVEL.PNG differs from the plotted screen";
  const std::string t = s.transcript();
  EXPECT_GT(t.rfind("KORVEL.EXE version 1.2 by Tev Strimbek, QZ0VLT"), t.rfind("NAVKORVEL ISS"));
}

}  // namespace
}  // namespace korvel
