// One run of `korvel passes`: the element sets read and chosen, every
// object searched over the window, the visible crossings written in time
// order, and the notes on standard error.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "passes/objects/receiver.h"
#include "passes/objects/tracked_object.h"
#include "passes/objects/transmitter.h"
#include "passes/output/output_formats.h"
#include "text/result.h"

namespace korvel::passes {

struct PassesRequest {
  GeodeticSite observer;
  std::string observerName;     // for titles; may be empty
  std::string observerLocator;  // the Maidenhead locator the site was given as; may be empty
  Transmitter transmitter = fenceTransmitter();
  std::vector<std::string> elementFiles;  // empty: the default of the current directory
  std::vector<std::string> satellites;    // --sat values; empty: every set
  double start = 0;                       // UTC seconds from 1970
  double days = 2;
  OutputFormat format = OutputFormat::Csv;
  std::optional<ModelKind> model;  // empty: each set's own default
  unsigned threads = 1;
  double minimumElevation = 0;          // degrees
  std::optional<double> trackStep;      // --track: seconds between the rows of each window
  std::string plotFile;                 // --plot: the picture ("-": standard output, no rows)
  Receiver receiver;                    // --dial, --mode, --passband
  bool moon = false;                    // --moon: the Moon among the objects
  bool moonOnly = false;                // --sat MOON alone: no element sets at all
  std::string satcatFile;               // --satcat: the sizes of the objects; empty for none
  std::optional<double> minimumSignal;  // --min-signal: rows below it are dropped (dB)
  bool sortBySignal = false;            // --sort signal: the strongest first
  std::string earthOrientationFile;     // an IERS file of UT1-UTC; empty: the built-in table
  bool utc = false;                     // --utc: tables and the picture in UTC, not local time
  bool timeDown = false;                // --time-down: the picture's time runs downwards
  std::size_t tableWidth = 0;           // a table fitted to a terminal this wide; 0: whole
};

// Done when the run completed (with or without crossings); the reason when
// a file could not be read or the output could not be written. Notes go to
// `note` as they come; `errFd` is where they end up, for the progress bar.
Status runPasses(const PassesRequest& request, std::FILE* out, const NoteSink& note, int errFd);

}  // namespace korvel::passes
