// The picture file: KORVEL.PNG decoded with libpng gives back the model's
// pixels, the standard palette and the screen's pixel aspect; a picture that
// cannot be written leaves the old file, says why, and prints nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include "fence/plot.h"
#include "support/file_size_limit.h"
#include "support/headless_pc.h"
#include "support/png_decode.h"
#include "support/read_only_directory.h"
#include "support/scripted_device.h"
#include "textio/devices/png_writer.h"
#include "textio/font8x8.h"
#include "textio/palette.h"
#include "textio/pc.h"

namespace korvel {
namespace {

using Decoded = testing::DecodedPng;
using testing::decodePng;

// Each test gets a fresh fixture. HeadlessPc brings the pc whose screen is drawn on and the
// directory that receives the picture.
class PngTest : public ::testing::Test, protected testing::HeadlessPc {
 protected:
  PngTest() : HeadlessPc("korvel-png") {}
  std::string path() const { return (directory() / "KORVEL.PNG").string(); }
  // Counts each entry whatever its name, so 1 beside an existing KORVEL.PNG means that no
  // temporary file is left.
  int files() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory())) ++n;
    return n;
  }
};

void expectPaletteImage(const Decoded& d) {
  EXPECT_EQ(d.width, 640u);
  EXPECT_EQ(d.height, 200u);
  EXPECT_EQ(d.bitDepth, 8);
  EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_PALETTE);
  // Fatal, since the loop below indexes 16 entries. It leaves only this helper; the calling test
  // goes on.
  ASSERT_EQ(d.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // PALETTE packs a colour as 0xRRGGBB: 0xAA5500 would give 0xAA, 0x55 and 0.
    EXPECT_EQ(d.palette[i].red, PALETTE[i] >> 16) << i;
    EXPECT_EQ(d.palette[i].green, (PALETTE[i] >> 8) & 0xFF) << i;
    EXPECT_EQ(d.palette[i].blue, PALETTE[i] & 0xFF) << i;
  }
  // A pixel is 5 wide to 12 high, so that 640 by 200 pixels show at 4:3.
  EXPECT_TRUE(d.hasPhysicalSize);
  // These are pixels per unit, the inverse of a pixel's size: 12 fit a unit across, 5 down.
  EXPECT_EQ(d.pixelsPerUnitX, 12u);
  EXPECT_EQ(d.pixelsPerUnitY, 5u);
  EXPECT_EQ(d.unit, PNG_RESOLUTION_UNKNOWN);
  // Both products are 9600: 3 * 640 * 5 and 4 * 200 * 12.
  EXPECT_EQ(3 * d.width * d.pixelsPerUnitY, 4 * d.height * d.pixelsPerUnitX);
}

// What the process writes to its standard error while it is held.
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    // Text already buffered must go to the real standard error, not into the capture.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    char name[] = "/tmp/korvel-stderr-XXXXXX";
    file_ = mkstemp(name);
    // The open descriptor keeps the nameless file alive, and nothing is left in /tmp afterwards.
    unlink(name);
    // Redirecting the descriptor, not the stream, also catches what C libraries print.
    dup2(file_, STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    release();
    close(file_);
  }
  // Ends the capture: standard error is restored first, then everything written meanwhile is read
  // back.
  std::string text() {
    release();
    std::string s;
    char buffer[512];
    // The redirected descriptor shared this file's offset, which therefore stands at the end of
    // the written text.
    lseek(file_, 0, SEEK_SET);
    for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;)
      s.append(buffer, static_cast<std::size_t>(n));
    return s;
  }

 private:
  // Runs from both text() and the destructor; a negative saved_ makes the second call do nothing.
  void release() {
    if (saved_ < 0) return;
    // Flushed before the switch back, so that buffered output still lands in the capture file.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
  int file_ = -1;
};

TEST_F(PngTest, PlotPictureDecodesToTheModelsPixels) {
  drawPlotFrame(pc, 39, 76.5f, "ISS  ", "Jordan Ala");
  Crossing crossing;
  crossing.objectName = "ISS  ";
  crossing.observer = {110, 31.25f, 1000};
  crossing.fence = {91.5f, 60, 1000};
  crossing.signalFence = -10.25f;
  crossing.signalSecondary = -30;
  plotCrossingMarks(pc, crossing);
  // An older file of the name is replaced.
  std::ofstream(path()) << "old";
  ASSERT_TRUE(writeScreenPng(pc.screen, path()));
  const Decoded d = decodePng(path());
  expectPaletteImage(d);
  // Compares palette indices, not colours, so two equal palette entries could not hide a swapped
  // index.
  EXPECT_EQ(d.indices, pc.screen.pixels);
  // No temporary file is left beside it.
  EXPECT_EQ(files(), 1);
}

TEST_F(PngTest, TextModeScreenIsPaintedWithTheFont) {
  locate(pc.screen, 2, 3);
  setColour(pc.screen, 11);
  writeText(pc.screen, "K");
  ASSERT_TRUE(writeScreenPng(pc.screen, path()));
  const Decoded d = decodePng(path());
  expectPaletteImage(d);
  const auto& glyph = glyphRows('K');
  int lit = 0;
  for (std::size_t y = 0; y < 200; ++y)
    for (std::size_t x = 0; x < 640; ++x) {
      // Row 2, column 3 count from 1 in cells of 8 by 8: x starts at (3 - 1) * 8 = 16, y at (2 -
      // 1) * 8 = 8.
      const bool inCell = x >= 16 && x < 24 && y >= 8 && y < 16;
      // The top bit is the leftmost pixel: x = 18 tests 0x20. inCell comes first because the
      // subtractions would wrap outside the cell.
      const int expected = inCell && (glyph[y - 8] & (0x80 >> (x - 16))) ? 11 : 0;
      lit += expected != 0;
      ASSERT_EQ(d.indices[y * 640 + x], expected) << x << "," << y;
    }
  // With a blank glyph an empty picture would pass the loop above.
  EXPECT_GT(lit, 0);
}

TEST_F(PngTest, UnwritablePlaceReportsFailure) {
  EXPECT_FALSE(writeScreenPng(pc.screen, (directory() / "missing" / "KORVEL.PNG").string()));
}

TEST_F(PngTest, FailedWriteKeepsTheOldPictureAndSaysWhy) {
  drawPlotFrame(pc, 39, 76.5f, "ISS  ", "Jordan Ala");
  const Screen frame = pc.screen;
  // A screen of noise makes a picture of some 100 KB: its write fails inside
  // libpng, whose own handler would print "libpng error: Write Error".
  Screen noise = pc.screen;
  // The fixed seed gives the same noise, and so the same picture size, in each run.
  std::minstd_rand random(7);
  for (std::uint8_t& p : noise.pixels) p = static_cast<std::uint8_t>(random() % 16);
  struct Case {
    const char* what;
    // A reference: frame and noise must outlive the table.
    const Screen& screen;
    std::string path;
    rlim_t sizeLimit;  // 0: none
    const char* reason;
  } const cases[] = {
      {"no such directory", frame, (directory() / "missing" / "KORVEL.PNG").string(), 0,
       "Path not found"},
      {"disk full while libpng writes", noise, path(), 4096, "Disk full"},
      {"disk full at the last flush", frame, path(), 200, "Disk full"},
  };
  for (const Case& c : cases) {
    // Rewritten for each case while no size limit is in force.
    std::ofstream(path(), std::ios::trunc) << "old picture";
    std::string reason;
    bool written = true;
    std::string printed;
    {
      StandardErrorCapture capture;
      std::optional<testing::FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(c.sizeLimit);
      written = writeScreenPng(c.screen, c.path, &reason);
      // The limit is lifted before text() flushes standard error, so that it bears on the
      // picture's write alone.
      limit.reset();
      printed = capture.text();
    }
    EXPECT_FALSE(written) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_EQ(printed, "") << c.what;
    // The first case writes to another path; in the other two the old picture is itself the
    // target.
    EXPECT_EQ(testing::HeadlessPc::readFile(path()), "old picture") << c.what;
    EXPECT_EQ(files(), 1) << c.what << ": a temporary file is left";
  }
}

TEST_F(PngTest, ReadOnlyDirectoryKeepsTheOldPicture) {
  drawPlotFrame(pc, 39, 76.5f, "ISS  ", "Jordan Ala");
  std::ofstream(path()) << "old picture";
  const std::optional<std::string> result = testing::inReadOnlyDirectory(directory(), [&] {
    std::string reason;
    // The name is relative, so the write reaches the directory under test only if that is the
    // working directory during the callback.
    const bool written = writeScreenPng(pc.screen, "KORVEL.PNG", &reason);
    // Outcome and reason travel back together in the returned string, not through captured
    // variables.
    return std::string(written ? "written" : "not written: ") + reason;
  });
  if (!result) GTEST_SKIP() << "this machine does not allow a read-only bind mount";
  EXPECT_EQ(*result, "not written: Permission denied");
  EXPECT_EQ(testing::HeadlessPc::readFile(path()), "old picture");
  EXPECT_EQ(files(), 1);
}

}  // namespace
}  // namespace korvel
