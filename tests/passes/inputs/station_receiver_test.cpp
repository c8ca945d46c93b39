// The station file's receiver and its changes to beam steps: what they
// give, that they are written back the same, and the line of each fault.
#include <gtest/gtest.h>

#include "passes/inputs/station_file.h"

namespace korvel::passes {
namespace {

// Feeds station texts to the parser from memory and checks both directions: settings out of a good
// text, and one exact message out of each faulty one. The first test lays the parsed beam steps
// over a built-in transmitter and over one from the text itself, then writes the settings out and
// parses them again. The path is handed in beside the text and opens the messages.
constexpr const char* PATH = "/home/x/.config/korvel/station.toml";

// The two tables for graves stand apart and differ in case, so both changes arrive only if names
// match without regard to case and a later table adds to an earlier one.
const char* const GOOD = R"([receiver]
dial_hz = 143049000
mode = "lsb"
passband_low_hz = 200
passband_high_hz = 3000
carrier_audio_hz = 1012

[[transmitter]]
name = "south"
latitude = 47.3
longitude = 5.5
frequency_hz = 143050000
kind = "sector"
azimuth_from = 150
azimuth_to = 210
elevation_from = 10
elevation_to = 60

[[beam_steps]]
transmitter = "graves"
dwell_s = 3.2

[[beam_steps]]
transmitter = "south"
sub_sectors = 4

[[beam_steps]]
transmitter = "GRAVES"
phase_s = 0.4
)";

TEST(StationReceiver, TheReceiverAndTheChangedStepsReadAndWriteBack) {
  const StationRead read = parseStationText(GOOD, PATH);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_TRUE(read->has_value());
  // Two layers are opened here, the read's result and the optional inside it, which is why both
  // are asserted first. The reference points into the read, so that must outlive it.
  const StationSettings& s = **read;
  EXPECT_EQ(s.dialHz, 143049000);
  EXPECT_EQ(s.mode, Sideband::Lsb);
  EXPECT_EQ(s.passbandLowHz, 200);
  EXPECT_EQ(s.passbandHighHz, 3000);
  EXPECT_EQ(s.carrierAudioHz, 1012);
  // Each change keeps the values it does not name: graves keeps its four
  // sectors and six sub-sectors, takes the 3.2 s dwell and then the phase.
  const Transmitter graves = withStepsSettings(gravesTransmitter(), s.beamSteps);
  ASSERT_TRUE(graves.steps);
  EXPECT_EQ(graves.steps->sectors.size(), 4U);
  EXPECT_EQ(graves.steps->subSectors, 6);
  EXPECT_DOUBLE_EQ(graves.steps->dwell, 3.2);
  EXPECT_DOUBLE_EQ(graves.steps->phase, 0.4);
  // An own transmitter without steps starts from its whole sector.
  const Transmitter south = withStepsSettings(s.transmitters[0], s.beamSteps);
  ASSERT_TRUE(south.steps);
  ASSERT_EQ(south.steps->sectors.size(), 1U);
  EXPECT_DOUBLE_EQ(south.steps->sectors[0].from, 150);
  EXPECT_EQ(south.steps->subSectors, 4);

  const StationRead again = parseStationText(stationText(s), PATH);
  ASSERT_TRUE(again.ok()) << again.message() << "\n" << stationText(s);
  EXPECT_EQ(stationText(**again), stationText(s));

  // Stepping turned off: all lit at once.
  const StationRead off =
      parseStationText("[[beam_steps]]\ntransmitter = \"graves\"\nstepping = false\n", PATH);
  ASSERT_TRUE(off.ok()) << off.message();
  // The built-in graves comes with steps, so an empty result shows that the setting removed them.
  EXPECT_FALSE(withStepsSettings(gravesTransmitter(), (*off)->beamSteps).steps);
  EXPECT_EQ(stationText(**parseStationText(stationText(**off), PATH)), stationText(**off));
}

TEST(StationReceiver, EveryFaultIsOneLineWithTheFileTheLineAndTheKey) {
  // The line is that of the key at fault. In the third case the named key is not in the text, so
  // the line falls back to the table's header: 1, not 2.
  const struct {
    const char* text;
    const char* error;  // after "PATH:"
  } cases[] = {
      {"[receiver]\nmode = \"am\"\n", "2: 'mode' in [receiver] is not \"usb\" or \"lsb\""},
      {"[receiver]\ndial = 1\n", "2: unknown key 'dial' in [receiver]"},
      {"[receiver]\npassband_low_hz = 3000\n",
       "1: 'passband_high_hz' in [receiver] is not above 'passband_low_hz'"},
      {"[[beam_steps]]\ntransmitter = \"fence\"\n",
       "2: 'fence' in [[beam_steps]] is not a sector transmitter"},
      {"[[beam_steps]]\ntransmitter = \"nowhere\"\n",
       "2: 'transmitter' in [[beam_steps]]: 'nowhere' is not a known transmitter"},
      {"[[beam_steps]]\ntransmitter = \"graves\"\nsub_sectors = 2.5\n",
       "3: 'sub_sectors' in [[beam_steps]] of 'graves' is not a whole number"},
      {"[[beam_steps]]\ntransmitter = \"graves\"\ndwell_s = 0\n",
       "3: 'dwell_s' in [[beam_steps]] of 'graves' is not a number from 0.01 to 3600"},
      {"[[beam_steps]]\ntransmitter = \"graves\"\nsectors = [[90, 90]]\n",
       "3: 'sectors' in [[beam_steps]] of 'graves' is not a list of [from, to] azimuth pairs"},
      {"[[beam_steps]]\ntransmitter = \"graves\"\nstepping = false\ndwell_s = 1\n",
       "4: 'dwell_s' in [[beam_steps]] of 'graves' does not go with 'stepping = false'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const StationRead read = parseStationText(c.text, PATH);
    EXPECT_FALSE(read.ok());
    // The whole message is compared, so an added second line or a missing path fails too.
    EXPECT_EQ(read.message(), std::string(PATH) + ":" + c.error);
  }
}

}  // namespace
}  // namespace korvel::passes
