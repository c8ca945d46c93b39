// The station file: what a well-formed file gives, that the text written
// reads back as the same settings, and one line naming the file, the line
// and the key for every way a file can be wrong.
#include <gtest/gtest.h>

#include "passes/inputs/station_file.h"

namespace korvel::passes {
namespace {

// Station texts are parsed with parseStationText, written with stationText and parsed again, and
// faulty ones are checked for their message. A read has three outcomes: a failure with a message,
// success without settings when there is no file, and success with settings. That is why the tests
// ask ok() first and has_value() next, and reach the settings through two dereferences. PATH is
// just a label for the messages; the text is passed in directly, so no such file has to exist.
constexpr const char* PATH = "/home/x/.config/korvel/station.toml";

// The default names "dijon", which the text defines further down, so the name can be checked only
// after the transmitter tables are read. Top-level keys must stay above [observer], since TOML
// gives a key to the table header before it.
const char* const GOOD = R"(default_transmitter = "dijon"
elements = ["~/tle/visual.txt", "extra.txt"]
min_elevation = 5
model = "sgp4"
earth_orientation = "~/iers/finals2000A.all"

[observer]
name = "Brussels"
latitude = 50.8
longitude = 4.4
height = 30

[[transmitter]]
name = "dijon"
latitude = 47.348
longitude = 5.515
frequency_hz = 143050000
kind = "sector"
azimuth_from = 100
azimuth_to = 260
elevation_from = 10
elevation_to = 45

[[transmitter]]
name = "myfence"
latitude = 33
longitude = 263
frequency_hz = 216.98e6
kind = "plane"
azimuths = [271, 91]
min_elevation = -8
)";

TEST(StationFile, AWellFormedFileGivesEverySetting) {
  const StationRead read = parseStationText(GOOD, PATH);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_TRUE(read->has_value());
  // The settings live inside the read, so the read must outlast this reference.
  const StationSettings& s = **read;
  ASSERT_TRUE(s.observer);
  EXPECT_EQ(s.observerName, "Brussels");
  EXPECT_DOUBLE_EQ(s.observer->latitude, 50.8);
  EXPECT_DOUBLE_EQ(s.observer->longitude, 4.4);
  EXPECT_DOUBLE_EQ(s.observer->height, 30);
  EXPECT_EQ(s.transmitter, "dijon");
  // File names are kept as typed, with the ~ not expanded, so they can be written back unchanged.
  EXPECT_EQ(s.elementFiles, (std::vector<std::string>{"~/tle/visual.txt", "extra.txt"}));
  EXPECT_EQ(s.minimumElevation, 5);
  EXPECT_EQ(s.model, ModelKind::Sgp4);
  EXPECT_EQ(s.earthOrientation, "~/iers/finals2000A.all");
  ASSERT_EQ(s.transmitters.size(), 2U);
  const Transmitter& sector = s.transmitters[0];
  EXPECT_EQ(sector.kind, GeometryKind::Sector);
  EXPECT_DOUBLE_EQ(sector.frequencyHz, 143050000);
  EXPECT_DOUBLE_EQ(sector.sector.azimuthFrom, 100);
  EXPECT_DOUBLE_EQ(sector.sector.elevationTo, 45);
  // The azimuths 271 and 91 are opposite directions in one plane, and 91 is the one kept. The
  // longitude 263 becomes 263 - 360 = -97.
  const Transmitter& plane = s.transmitters[1];
  EXPECT_EQ(plane.kind, GeometryKind::Plane);
  EXPECT_DOUBLE_EQ(plane.plane.azimuth, 91);
  EXPECT_DOUBLE_EQ(plane.plane.minimumElevation, -8);
  // Longitudes past 180 east are west.
  EXPECT_DOUBLE_EQ(plane.site.longitude, -97);
  // Own transmitters are found by name beside the built-in ones.
  EXPECT_TRUE(findTransmitter("DIJON", s.transmitters));
  EXPECT_TRUE(findTransmitter("graves", s.transmitters));
}

TEST(StationFile, TheTextWrittenReadsBackTheSame) {
  // Taken by value: the parsed result is a temporary that ends with this statement, and a
  // reference into it would dangle.
  const StationSettings s = **parseStationText(GOOD, PATH);
  const StationRead again = parseStationText(stationText(s), PATH);
  ASSERT_TRUE(again.ok()) << again.message() << "\n" << stationText(s);
  // The written text is compared with its own second round, not with GOOD, because the settings
  // already hold -97 where GOOD says 263.
  EXPECT_EQ(stationText(**again), stationText(s));
  // A setting that stationText left out would be absent from both texts and pass the comparison
  // above, so some are also checked by value.
  EXPECT_EQ((*again)->observerName, "Brussels");
  EXPECT_EQ((*again)->transmitters.size(), 2U);
  EXPECT_EQ((*again)->earthOrientation, "~/iers/finals2000A.all");
  // A name with quotes and a backslash survives.
  StationSettings odd;
  odd.observer = GeodeticSite{-33.9, 18.4, 0};
  odd.observerName = "Cape \"Town\" \\ 1";
  EXPECT_EQ((*parseStationText(stationText(odd), PATH))->observerName, odd.observerName);
}

// A locator stands for the observer's degrees and is written back as the
// locator; the clock and the picture's direction are kept too.
TEST(StationFile, LocatorClockAndDirection) {
  // The height stands beside the locator as its own key, while the degrees come from the locator.
  const StationRead read = parseStationText(
      "utc = true\ntime_down = false\n[observer]\nlocator = \"jn18DU\"\nheight = 120\n", PATH);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_TRUE(read->has_value());
  const StationSettings& s = **read;
  EXPECT_EQ(s.observerLocator, "JN18du");
  EXPECT_NEAR(s.observer->latitude, 48 + 20.5 / 24, 1e-9);
  EXPECT_NEAR(s.observer->longitude, 2 + 3.5 / 12, 1e-9);
  EXPECT_DOUBLE_EQ(s.observer->height, 120);
  EXPECT_EQ(s.utc, true);
  EXPECT_EQ(s.timeDown, false);
  const std::string text = stationText(s);
  EXPECT_NE(text.find("locator = \"JN18du\"\n"), std::string::npos) << text;
  // The degrees must not be written next to the locator: the parser refuses 'latitude' together
  // with 'locator', so such a text could not be read back.
  EXPECT_EQ(text.find("latitude"), std::string::npos) << text;
  EXPECT_NE(text.find("utc = true\n"), std::string::npos) << text;
  EXPECT_EQ(stationText(**parseStationText(text, PATH)), text);
}

TEST(StationFile, NoFileIsNoError) {
  const StationRead read = readStationFile("/nonexistent/korvel/station.toml");
  // A missing file is a success with no settings, which callers can tell from a file that is
  // wrong.
  EXPECT_TRUE(read.ok());
  EXPECT_FALSE(read->has_value());
  // The configuration directory goes first, and an empty one counts as not set, falling back to
  // .config under the home directory. With neither, the path is empty.
  EXPECT_EQ(stationFilePath("/cfg", "/home/u"), "/cfg/korvel/station.toml");
  EXPECT_EQ(stationFilePath("", "/home/u"), "/home/u/.config/korvel/station.toml");
  EXPECT_EQ(stationFilePath(nullptr, nullptr), "");
}

TEST(StationFile, EveryFaultIsOneLineWithTheFileTheLineAndTheKey) {
  const struct {
    const char* text;
    const char* error;  // after "PATH:"
  } cases[] = {
      {"[observer]\nlatitude = 50\nlongitude = 4\nhieght = 3\n",
       "4: unknown key 'hieght' in [observer]"},
      {"colour = \"red\"\n", "1: unknown key 'colour' in the top level"},
      {"[observer]\nlatitude = 91\nlongitude = 4\n",
       "2: 'latitude' in [observer] is not a number from -90 to 90"},
      {"[observer]\nlatitude = \"fifty\"\nlongitude = 4\n",
       "2: 'latitude' in [observer] is not a number"},
      {"[observer]\nlongitude = 4\n", "1: [observer] has no 'latitude'"},
      {"min_elevation = 5\nmodel = \"sgp5\"\n", "2: 'model' is not \"sgp4\" or \"korvel\""},
      {"default_transmitter = \"nowhere\"\n",
       "1: 'default_transmitter': 'nowhere' is not a known transmitter"},
      {"elements = \"visual.txt\"\n", "1: 'elements' is not a list of file names"},
      {"earth_orientation = \"\"\n", "1: 'earth_orientation' is not a file name"},
      {"earth_orientation = 3\n",
       "1: 'earth_orientation' in the top level is not a text in quotes"},
      {"\n\n[[transmitter]]\nname = \"a\"\nlatitude = 1\nlongitude = 2\nkind = \"sector\"\n",
       "3: [[transmitter]] 'a' has no 'frequency_hz'"},
      {"[[transmitter]]\nname = \"a\"\nlatitude = 1\nlongitude = 2\nfrequency_hz = 1e8\n"
       "kind = \"plane\"\nazimuths = [10, 100]\n",
       "7: 'azimuths' in [[transmitter]] 'a' is not two azimuths 180 degrees apart"},
      {"[[transmitter]]\nname = \"a\"\nlatitude = 1\nlongitude = 2\nfrequency_hz = 1e8\n"
       "kind = \"plane\"\nazimuths = [10, 190]\nazimuth_from = 3\n",
       "8: 'azimuth_from' in [[transmitter]] 'a' does not belong to a plane transmitter"},
      {"[[transmitter]]\nname = \"a\"\nlatitude = 1\nlongitude = 2\nfrequency_hz = 1e8\n"
       "kind = \"dish\"\n",
       "6: 'kind' in [[transmitter]] 'a' is not \"plane\" or \"sector\""},
      {"[[transmitter]]\nname = \"graves\"\nlatitude = 1\nlongitude = 2\n",
       "2: 'name' in [[transmitter]]: 'graves' is taken"},
      {"[[transmitter]]\nname = \"a\"\nlatitude = 1\nlongitude = 2\nfrequency_hz = 1e8\n"
       "kind = \"sector\"\nazimuth_from = 0\nazimuth_to = 10\nelevation_from = 50\n"
       "elevation_to = 40\n",
       "10: 'elevation_to' in [[transmitter]] 'a' is below 'elevation_from'"},
      {"[observer]\nlocator = \"JN18du\"\nlatitude = 50\n",
       "3: 'latitude' in [observer] goes with 'locator': give one or the other"},
      {"[observer]\nlocator = \"JN1\"\n",
       "2: 'locator' in [observer] is not a Maidenhead locator of 4, 6, 8 or 10 characters"},
      {"[observer]\nlocator = 18\n", "2: 'locator' in [observer] is not a text in quotes"},
      {"utc = \"yes\"\n", "1: 'utc' is not true or false"},
      {"time_down = 1\n", "1: 'time_down' is not true or false"},
      {"[observer]\nlatitude = 50\nlatitude = 51\n", "3: "},  // a TOML syntax fault
      {"x = [\n", "1: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const StationRead read = parseStationText(c.text, PATH);
    EXPECT_FALSE(read.ok());
    const std::string expected = std::string(PATH) + ":" + c.error;
    // Only the start of the message is compared, so for the two TOML syntax faults just the path
    // and the line are fixed, not the wording.
    EXPECT_EQ(read.message().rfind(expected, 0), 0U) << read.message();
    // The prefix test does not see the tail, so the whole message is searched for a line break.
    EXPECT_EQ(read.message().find('\n'), std::string::npos) << read.message();
  }
}

}  // namespace
}  // namespace korvel::passes
