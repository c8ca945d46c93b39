// The station file written back: what the user gave on the command line
// over what the file held, replaced atomically.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "passes/inputs/regular_files.h"
#include "passes/inputs/station_file.h"
#include "text/printable_text.h"
#include "textio/files.h"
#include "textio/run_time_error.h"

namespace korvel::passes {

namespace {

// The shortest text that reads back as the same number; negative zero,
// which a TOML integer cannot hold, is 0.
std::string number(double value) {
  // Negative zero compares equal to 0, so this assignment drops its sign.
  if (value == 0) value = 0;
  char text[32];
  // to_chars ignores the locale and writes no terminating null, hence the end taken from r.ptr.
  // 145.0 comes out as "145", a TOML integer, which the readers accept as a number too. The
  // longest shortest form of a double is 24 characters, so the buffer suffices.
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string quotedText(std::string_view text) { return escapedString(text, TOML_ESCAPES); }

// Writes only the keys of the transmitter's own kind, since readTransmitter refuses those of the
// other.
std::string transmitterText(const Transmitter& t) {
  std::string text =
      "\n[[transmitter]]\nname = " + quotedText(t.name) +
      "\nlatitude = " + number(t.site.latitude) + "\nlongitude = " + number(t.site.longitude) +
      "\nheight = " + number(t.site.height) + "\nfrequency_hz = " + number(t.frequencyHz) + "\n";
  if (t.kind == GeometryKind::Plane) {
    // Only one azimuth is stored, but the reader wants both. 80 gives 260, 180 gives 360, which
    // the reader accepts, and 200 would give 380 and wraps to 20.
    double other = t.plane.azimuth + 180;
    if (other > 360) other -= 360;
    text += "kind = \"plane\"\nazimuths = [" + number(t.plane.azimuth) + ", " + number(other) +
            "]\nmin_elevation = " + number(t.plane.minimumElevation) + "\n";
  } else {
    text += "kind = \"sector\"\nazimuth_from = " + number(t.sector.azimuthFrom) +
            "\nazimuth_to = " + number(t.sector.azimuthTo) +
            "\nelevation_from = " + number(t.sector.elevationFrom) +
            "\nelevation_to = " + number(t.sector.elevationTo) + "\n";
  }
  return text;
}

// Writes the steps in full, so reading them back does not depend on the values a transmitter
// starts from.
std::string stepsSettingText(const StepsSetting& setting) {
  std::string text = "\n[[beam_steps]]\ntransmitter = " + quotedText(setting.transmitter) + "\n";
  // Stands alone because readBeamSteps refuses other step values next to 'stepping = false'.
  if (!setting.steps) return text + "stepping = false\n";
  const BeamSteps& b = *setting.steps;
  // Builds a list of pairs: sectors 0 to 60 and 60 to 120 become "[[0, 60], [60, 120]]".
  text += "sectors = [";
  for (std::size_t i = 0; i < b.sectors.size(); ++i)
    text += (i ? ", [" : "[") + number(b.sectors[i].from) + ", " + number(b.sectors[i].to) + "]";
  return text + "]\nsub_sectors = " + std::to_string(b.subSectors) +
         "\ndwell_s = " + number(b.dwell) + "\nphase_s = " + number(b.phase) + "\n";
}

// Without any receiver value no [receiver] header is written. Otherwise only the values that are
// set appear, so the edges assumed by readReceiver's comparison never reach the file.
std::string receiverText(const StationSettings& s) {
  if (!s.dialHz && !s.mode && !s.passbandLowHz && !s.passbandHighHz && !s.carrierAudioHz) return {};
  std::string text = "\n[receiver]\n";
  if (s.dialHz) text += "dial_hz = " + number(*s.dialHz) + "\n";
  if (s.mode)
    text += std::string("mode = \"") + (*s.mode == Sideband::Usb ? "usb" : "lsb") + "\"\n";
  if (s.passbandLowHz) text += "passband_low_hz = " + number(*s.passbandLowHz) + "\n";
  if (s.passbandHighHz) text += "passband_high_hz = " + number(*s.passbandHighHz) + "\n";
  if (s.carrierAudioHz) text += "carrier_audio_hz = " + number(*s.carrierAudioHz) + "\n";
  return text;
}

}  // namespace

// Builds the whole text anew from the settings, so comments and layout the user had in the file
// are not kept. The top-level keys must come before the first table header, because TOML counts a
// key after "[observer]" as part of that table.
std::string stationText(const StationSettings& s) {
  std::string text = "# The station of korvel passes; options on the command line override it.\n";
  if (s.transmitter) text += "default_transmitter = " + quotedText(*s.transmitter) + "\n";
  // An empty list is left out, as readTop refuses 'elements = []'.
  if (!s.elementFiles.empty()) {
    text += "elements = [";
    for (std::size_t i = 0; i < s.elementFiles.size(); ++i)
      text += (i ? ", " : "") + quotedText(s.elementFiles[i]);
    text += "]\n";
  }
  if (s.minimumElevation) text += "min_elevation = " + number(*s.minimumElevation) + "\n";
  if (s.model) text += std::string("model = \"") + modelName(*s.model) + "\"\n";
  if (!s.earthOrientation.empty())
    text += "earth_orientation = " + quotedText(s.earthOrientation) + "\n";
  if (s.utc) text += std::string("utc = ") + (*s.utc ? "true" : "false") + "\n";
  if (s.timeDown) text += std::string("time_down = ") + (*s.timeDown ? "true" : "false") + "\n";
  if (s.observer) {
    text += "\n[observer]\n";
    if (!s.observerName.empty()) text += "name = " + quotedText(s.observerName) + "\n";
    // Writes either the locator or the coordinates, since readObserver refuses a file with both.
    if (s.observerLocator.empty()) {
      text += "latitude = " + number(s.observer->latitude) +
              "\nlongitude = " + number(s.observer->longitude) + "\n";
    } else {
      text += "locator = " + quotedText(s.observerLocator) + "\n";
    }
    // Written in both forms, as a locator carries no height; one the user never gave appears as 0.
    text += "height = " + number(s.observer->height) + "\n";
  }
  text += receiverText(s);
  for (const Transmitter& t : s.transmitters) text += transmitterText(t);
  // Keeps the order of the settings, which matters when several change the same transmitter, as
  // each is read on top of those before it.
  for (const StepsSetting& b : s.beamSteps) text += stepsSettingText(b);
  return text;
}

// Does not lock anything itself; saveStationChanges calls it with the directory's lock held.
Status writeStationFile(const std::string& path, const StationSettings& settings) {
  std::error_code ec;
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  // A path without a directory skips this and leaves `ec` clear, so the check below passes.
  if (!directory.empty()) std::filesystem::create_directories(directory, ec);
  if (ec) return Failure{"cannot create " + directory.string() + ": " + systemText(ec.value())};
  // A symlinked station file stays a symlink: the file it names is replaced.
  const Result<std::string> target = writeTarget(path);
  if (!target) return Failure{"cannot write " + path + ": " + target.message()};
  // The result is the reason for a failure, so a value here means the file was not written.
  if (const auto problem = replaceFileBytes(*target, stationText(settings)))
    return Failure{"cannot write " + path + ": " + *problem};
  return Done{};
}

}  // namespace korvel::passes
