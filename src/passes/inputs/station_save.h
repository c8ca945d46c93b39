// Saving the station while other runs may save it too: the changes a run
// was given are applied to the file as it is at the moment of the save,
// under an advisory lock on its directory, so that no run's change is lost.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "passes/inputs/station_file.h"

namespace korvel::passes {

// What the command line gave; each field given replaces the file's.
struct StationChanges {
  std::optional<GeodeticSite> observer;  // the site; the observer's name stays
  std::string observerLocator;           // with `observer`: the locator it was given as, or ""
  std::optional<std::vector<std::string>> elementFiles;
  std::optional<std::string> transmitter;
  std::optional<double> minimumElevation;
  std::optional<ModelKind> model;
  std::optional<double> dialHz;
  std::optional<Sideband> mode;
  std::optional<double> passbandLowHz, passbandHighHz;
  std::optional<std::string> earthOrientation;
  std::optional<bool> utc, timeDown;
};

void applyChanges(const StationChanges& changes, StationSettings& settings);

// How long a save waits for another run's save to end.
inline constexpr double STATION_LOCK_WAIT_SECONDS = 5;

// Locks the file's directory (creating it), reads the file, applies the
// changes and replaces it; the reason when the file cannot be read or
// written or the lock is not had within `waitSeconds`.
Status saveStationChanges(const std::string& path, const StationChanges& changes,
                          double waitSeconds = STATION_LOCK_WAIT_SECONDS);

}  // namespace korvel::passes
