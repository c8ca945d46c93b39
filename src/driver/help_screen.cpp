// The help screen: what the program does, where its files come from.
#include "driver/help_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "textio/pc.h"
#include "textio/print_layout.h"

namespace korvel {

namespace {

// Where two-line element files can be downloaded (help line 20).
constexpr std::string_view ELEMENT_DOWNLOAD_ADDRESS = "celestrak.org";

}  // namespace

// Runs at start-up and at the end of each run, with a prompt following both times. Clearing wipes
// whatever the run left on the screen, so a notice the user must still read has to wait for a key
// before this is called.
void showHelpScreen(Pc& pc) {
  // Static, so the strings are built on the first call and reused later. The size must match the
  // text: a missing entry would still compile and add a blank row at the end, while one too many
  // would not compile. The download address is joined in at run time, so its length changes the
  // width of its row.
  static const std::array<std::string, 23> lines = {
      "KORVEL.EXE version 1.2 by Tev Strimbek, QZ0VLT",
      "",
      "KORVEL.EXE computes the passes of spacecraft through the NAVKORVEL radar fence.",
      "This radar beam is a 780 KW pure carrier at 216.980 MHz less than a degree wide",
      "on the azimuth of 91 AND 271 degrees from Kikapoo Texas 33.54N 98.76W.",
      "",
      "In the mid/southern USA, you should be able to hear a 1 sec or so tone on a SSB",
      "receiver when a large object flies through.  The Doppler can be +/-5 KHz so you",
      "must carefully anticipate where to tune your RX.  KORVEL.EXE is only to get you",
      "close.  Use a better ORBIT program to figure Doppler and exact times.",
      "",
      "KORVEL.EXE gives 4 outputs.  A screen or file printout for one object or the",
      "next pass of many.  Or you can select a graphics plot of all such passes over",
      "time.  The plot is useful for you to see the geometry and hottest spot in the",
      "sky for your location.  The SIGNAL shown is in dB below the best possible",
      "return at the best possible location.",
      "",
      "KORVEL.EXE uses the PC's clock and so it prints in LOCAL time for this month.",
      "To update satellite elements, place a NASA 2-line file named VISUAL.TXT which",
      "is available from " + std::string(ELEMENT_DOWNLOAD_ADDRESS) +
          " in the same directory.  KORVEL",
      ".EXE needs KORVEL.ORB to run and it outputs to KORVEL.OUT if selected.",
      "",
      "",
  };
  clearScreen(pc.screen);
  const TextSink console = TextSink::of(pc);
  // The two empty entries at the end keep the next prompt apart from the text.
  for (const std::string& line : lines) {
    printLine(console, line);
  }
}

}  // namespace korvel
