// The station a user keeps: $XDG_CONFIG_HOME/korvel/station.toml (or
// ~/.config/korvel/station.toml) with the observer, the default
// transmitter, element files, the elevation cut, the model and the user's
// own transmitters. Command-line options override what it says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/receiver.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "text/result.h"

namespace korvel::passes {

struct StationSettings {
  std::optional<GeodeticSite> observer;
  std::string observerName;                // may be empty
  std::string observerLocator;             // when given as a Maidenhead locator; else empty
  std::optional<std::string> transmitter;  // the default transmitter's name
  std::vector<std::string> elementFiles;   // empty: none named
  std::optional<double> minimumElevation;  // degrees
  std::optional<ModelKind> model;
  std::string earthOrientation;           // an IERS file of UT1-UTC; empty: none named
  std::optional<bool> utc;                // tables and pictures in UTC
  std::optional<bool> timeDown;           // the picture's time runs downwards
  std::vector<Transmitter> transmitters;  // the user's own
  std::vector<StepsSetting> beamSteps;    // changes to transmitters' beam steps
  // The receiver, each value where the file gives it.
  std::optional<double> dialHz;
  std::optional<Sideband> mode;
  std::optional<double> passbandLowHz, passbandHighHz;
  std::optional<double> carrierAudioHz;
};

// The path of the station file: under `configHome` when it is set and not
// empty, else under `home`/.config; empty when neither is known.
std::string stationFilePath(const char* configHome, const char* home);

// The settings (none when there is no file), or "FILE:LINE: what is wrong".
using StationRead = Result<std::optional<StationSettings>>;

// Reads and checks the file; a file that does not exist is no error.
StationRead readStationFile(const std::string& path);
// The same over the text of a file named `path`.
StationRead parseStationText(std::string_view text, const std::string& path);

// The settings as the file's text.
std::string stationText(const StationSettings& settings);
// Replaces the file atomically, creating its directory; the reason when it
// cannot be written.
Status writeStationFile(const std::string& path, const StationSettings& settings);

}  // namespace korvel::passes
