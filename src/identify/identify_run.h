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

// Exit status 0 when the recording was read and the rows written, 1 when a
// file could not be read or the output not written: one line on `err`
// naming it, and nothing on `out` nor in the picture.
int runIdentify(const IdentifyRequest& request, std::FILE* out, std::FILE* err);

}  // namespace korvel::identify
