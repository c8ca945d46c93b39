// One run of `korvel identify`: the recording read, the windows predicted
// over its span, the carrier found, every window scored along its curve,
// the traces left over classified, and the rows written in time order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "identify/recording/recording.h"
#include "identify/report.h"
#include "passes/objects/transmitter.h"
#include "text/result.h"

namespace korvel::identify {

struct IdentifyRequest {
  std::vector<std::string> recordings;
  RecordingOptions recording;
  passes::GeodeticSite observer;
  std::string observerName;
  passes::Transmitter transmitter = passes::gravesTransmitter();
  std::vector<std::string> elementFiles;
  double minimumElevation = 0;
  ReportFormat format = ReportFormat::Csv;
  std::string plotFile;
  unsigned threads = 1;
};

// Done when the recording was read and the rows written, with the notes and
// the summary on `note`; the reason when a file could not be read or the
// output not written, and then nothing on `out` nor in the picture.
passes::Status runIdentify(const IdentifyRequest& request, std::FILE* out,
                           const passes::NoteSink& note);

}  // namespace korvel::identify
