/*
 * Holds the two built-in transmitters, finds transmitters by name and prints the list of them. The
 * built-in ones are made once and handed out as constants; a station's beam steps are put on a
 * copy, so they reach a transmitter only through withStepsSettings. Names are matched without
 * regard to case in both the lookup and the settings.
 */
#include "passes/objects/transmitter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "fence/sites.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// The interactive program holds the site in single precision; its shortest
// decimal text read back as a double gives the site as it was written down
// (33.54, not 33.540000915...).
double asWritten(float value) {
  char text[32];
  // The value must go in as a float: the shortest digits of the same number as a double would
  // bring back the single-precision tail. No terminating null is written, so the returned pointer
  // marks the end for the reading below.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = 0;
  std::from_chars(text, written.ptr, result);
  return result;
}

Transmitter makeFence() {
  Transmitter fence;
  fence.name = "fence";
  // The interactive sites count longitude west; here east is positive.
  fence.site = {asWritten(FENCE_TRANSMITTER.latitude), -asWritten(FENCE_TRANSMITTER.longitude), 0};
  fence.frequencyHz = 216.980e6;
  fence.kind = GeometryKind::Plane;
  fence.plane = {91, -8};
  return fence;
}

Transmitter makeGraves() {
  Transmitter graves;
  graves.name = "graves";
  graves.site = {47.348, 5.515, 0};
  graves.frequencyHz = 143.050e6;
  graves.kind = GeometryKind::Sector;
  graves.sector = {90, 270, 15, 40};
  graves.steps = gravesBeamSteps();
  return graves;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only the letters A to Z are folded, whatever the locale; every other byte has to match
    // exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string listLine(const Transmitter& t) {
  char site[96];
  std::snprintf(site, sizeof site, "%.3f %c %.3f %c", std::fabs(t.site.latitude),
                t.site.latitude < 0 ? 'S' : 'N', std::fabs(t.site.longitude),
                t.site.longitude < 0 ? 'W' : 'E');
  char frequency[32];
  std::snprintf(frequency, sizeof frequency, "%.6f MHz", t.frequencyHz / 1e6);
  std::string geometry;
  if (t.kind == GeometryKind::Plane) {
    // The opposite azimuth is brought back below 360: 91 gives 271, and 200 gives 380, so 20.
    double other = t.plane.azimuth + 180;
    if (other >= 360) other -= 360;
    geometry = "plane, azimuths " + number(t.plane.azimuth) + " and " + number(other) +
               ", elevation above " + number(t.plane.minimumElevation);
  } else {
    geometry = "sector, azimuth " + number(t.sector.azimuthFrom) + " clockwise to " +
               number(t.sector.azimuthTo) + ", elevation " + number(t.sector.elevationFrom) +
               " to " + number(t.sector.elevationTo);
  }
  std::string line = printable(t.name);
  // Pads the name to 12 characters but leaves at least two blanks after a long one: "fence" is
  // filled to 12, a name of 11 to 13.
  line.resize(std::max<std::size_t>(line.size() + 2, 12), ' ');
  line += site + (", " + std::string(frequency)) + ", " + geometry + "\n";
  if (t.steps) line += "            beam steps: " + beamStepsText(*t.steps) + "\n";
  return line;
}

}  // namespace

const Transmitter& fenceTransmitter() {
  // Made at the first call, so the list below can copy it without depending on the order in which
  // globals are initialised.
  static const Transmitter fence = makeFence();
  return fence;
}

const Transmitter& gravesTransmitter() {
  static const Transmitter graves = makeGraves();
  return graves;
}

const std::vector<Transmitter>& builtInTransmitters() {
  static const std::vector<Transmitter> all = {fenceTransmitter(), gravesTransmitter()};
  return all;
}

std::optional<Transmitter> findTransmitter(std::string_view name,
                                           const std::vector<Transmitter>& own) {
  // The built-in names are tried first, so a user's transmitter with the same name is not reached.
  for (const Transmitter& t : builtInTransmitters())
    if (sameName(t.name, name)) return t;
  for (const Transmitter& t : own)
    if (sameName(t.name, name)) return t;
  return std::nullopt;
}

double azimuthSpan(const SectorGeometry& sector) {
  // fmod keeps the sign of the difference, so a sector across north comes out negative and gains a
  // turn: 300 to 60 gives -240, then 120. Equal azimuths give 0, which becomes the whole circle of
  // 360.
  double span = std::fmod(sector.azimuthTo - sector.azimuthFrom, 360.0);
  if (span <= 0) span += 360;
  return span;
}

Transmitter withStepsSettings(Transmitter transmitter, const std::vector<StepsSetting>& settings) {
  // The loop goes on after a match so that a later setting replaces an earlier one. A setting
  // without steps clears those the transmitter had.
  for (const StepsSetting& s : settings)
    if (sameName(s.transmitter, transmitter.name)) transmitter.steps = s.steps;
  return transmitter;
}

std::string transmitterListText(const std::vector<Transmitter>& own,
                                const std::vector<StepsSetting>& settings) {
  std::string text;
  for (const Transmitter& t : builtInTransmitters())
    text += listLine(withStepsSettings(t, settings));
  for (const Transmitter& t : own) text += listLine(withStepsSettings(t, settings));
  return text;
}

}  // namespace korvel::passes
