// KORVEL.PNG at the end of a Plot run: saved as the search left the screen,
// before the run's notice; when it cannot be saved, one notice below the
// plot names it and the reason, and the old picture stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/file_size_limit.h"
#include "support/iss_record.h"
#include "support/png_decode.h"
#include "support/read_only_directory.h"
#include "support/session.h"
#include "textio/framebuffer.h"

namespace korvel {
namespace {

using testing::decodePng;
using testing::ISS_RECORD;
using testing::Session;
using Decoded = testing::DecodedPng;

// Pixels of a colour in the chart, above the legend.
int chartPixels(const Screen& s, int colour) {
  int count = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < Screen::WIDTH; ++x) count += pixelAt(s, x, y) == colour;
  return count;
}

// Answers the prompts from the session's script. Keeps a copy of the screen
// at every key poll that finds it changed, so the last copy is the screen as
// the search left it; when the program then waits at "Hit ENTER to continue",
// reads KORVEL.PNG as it is at that moment.
class PictureAtTheNotice final : public Device {
 public:
  explicit PictureAtTheNotice(ScriptedDevice& prompts) : prompts_(prompts) {}

  void present(const Screen& screen) override { prompts_.present(screen); }
  void pumpKeys(KeyQueue& keys, const Screen& screen) override {
    prompts_.pumpKeys(keys, screen);
    if (lastPolled && screen.version == lastPolled->version) return;
    lastPolled = screen;
  }
  void waitForKey(KeyQueue& keys, const Screen& screen) override {
    if (!atNotice && rowText(screen, 24) == "Hit ENTER to continue?") {
      atNotice = screen;
      pictureThen = decodePng("KORVEL.PNG");
    }
    prompts_.waitForKey(keys, screen);
  }

  std::optional<Screen> lastPolled, atNotice;
  Decoded pictureThen;

 private:
  ScriptedDevice& prompts_;
};

TEST(PlotRun, PictureIsSavedAsTheSearchLeftTheScreenBeforeItsNotice) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  PictureAtTheNotice watch(s.device);
  s.pc.device = &watch;
  // The ISS crossings until the time offset can go no further, its notice.
  s.answer("", "", "", "", "", "p", "", "");
  EXPECT_EQ(s.run(), "end of input");
  ASSERT_TRUE(watch.lastPolled && watch.atNotice);
  // Written before the notice: it was there while the notice waited, and it
  // is the plot without the notice's text or scroll.
  EXPECT_EQ(watch.pictureThen.width, 640u);
  EXPECT_TRUE(watch.pictureThen.indices == watch.lastPolled->pixels);
  EXPECT_FALSE(watch.pictureThen.indices == watch.atNotice->pixels);
  EXPECT_EQ(rowText(*watch.atNotice, 23),
            "Sorry, ISS   elements are too old to go on: load a FRESH NASA TLE file.");
  EXPECT_GT(chartPixels(*watch.lastPolled, 12), 100) << "the plot holds the crossings";
  EXPECT_TRUE(decodePng("KORVEL.PNG").indices == watch.lastPolled->pixels);
}

TEST(PlotRun, PictureThatCannotBeSavedIsNamedBelowThePlot) {
  // The sample set C2405, long decayed, ends its run at the first step.
  const std::string file = Session::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB");
  const std::size_t from = file.find("Satellite:       C2405");
  const std::string decayed = file.substr(from, file.find("Satellite:", from + 1) - from);
  const std::string DECAYED = "Sorry, C2405 has decayed: its orbit has reached the Earth.";
  struct Case {
    const char* what;
    bool readOnly;  // else a full disk
    bool quitKey;   // else the run's own end
    const char* notice;
  } const cases[] = {
      {"read-only directory, Q", true, true,
       "Sorry, KORVEL.PNG could not be saved: Permission denied."},
      {"read-only directory, decayed", true, false,
       "Sorry, KORVEL.PNG could not be saved: Permission denied."},
      {"full disk, Q", false, true, "Sorry, KORVEL.PNG could not be saved: Disk full."},
      {"full disk, decayed", false, false, "Sorry, KORVEL.PNG could not be saved: Disk full."},
  };
  for (const Case& c : cases) {
    Session s;
    s.writeFile("KORVEL.ORB", c.quitKey ? ISS_RECORD : decayed);
    s.writeFile("KORVEL.PNG", "old picture");
    // Enter at the one prompt that closes the run, then the menu's "q".
    s.answer("", "", "", "", "", "p", "", "", "q");
    if (c.quitKey) s.device.polledKeys = {"q"};
    const auto run = [&] {
      const std::string how = s.run();
      return how + "\n" + s.transcript();
    };
    std::string result;
    if (c.readOnly) {
      const std::optional<std::string> inChild = testing::inReadOnlyDirectory(s.directory(), run);
      if (!inChild) GTEST_SKIP() << "this machine does not allow a read-only bind mount";
      result = *inChild;
    } else {
      testing::FileSizeLimit full(64);
      result = run();
    }
    EXPECT_TRUE(result.starts_with("quit\n")) << c.what << "\n" << result;
    // One notice below the plot; after "Q" it waits for Enter on its own,
    // otherwise the run's closing notice follows.
    const std::string expected =
        std::string(c.notice) + "\n" +
        (c.quitKey ? "Hit ENTER to continue?\n" : "\n" + DECAYED + "\nHit ENTER to continue?\n");
    EXPECT_NE(result.find(expected), std::string::npos) << c.what << "\n" << result;
    std::size_t notices = 0;
    for (std::size_t at = result.find("KORVEL.PNG"); at != std::string::npos;
         at = result.find("KORVEL.PNG", at + 1))
      ++notices;
    EXPECT_EQ(notices, 1u) << c.what;
    EXPECT_LT(result.find("NAVKORVEL"), result.find(c.notice)) << c.what;
    EXPECT_EQ(s.readFile("KORVEL.PNG"), "old picture") << c.what;
    EXPECT_FALSE(std::filesystem::exists(s.directory() / "KORVEL.PNG.tmp")) << c.what;
    for (const auto& entry : std::filesystem::directory_iterator(s.directory()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("KORVEL.PNG."))
          << c.what << ": " << entry.path() << " is left";
  }
}

}  // namespace
}  // namespace korvel
