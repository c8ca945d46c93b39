// Runs the interactive program's crossing search headless over a window of
// time and prints every crossing it reports, for the measurement of what
// the interactive search finds against the exact list of `korvel passes`
// (tools/accuracy.py).
//
//   interactive_crossings FILE START DAYS LATITUDE LONGITUDE
//
// FILE: a two-line element file, its first set is searched; START: the
// clock's frozen reading, UTC, "YYYY-MM-DDTHH:MM:SS"; LATITUDE degrees
// north, LONGITUDE degrees west (the dialog's conventions). The clock keeps
// UTC (UTC offset 0). The set goes into slot 1 as the program's own element
// set, the run is a File run, and the search is stopped with "q" once its
// time offset passes DAYS. A run that ends at the step limit is taken up
// again where it ended, so the whole window is searched.
//
// One line per reported crossing:
//   OFFSET UTC "DD HH:MM" FENCE_AZ FENCE_EL FENCE_KM OBS_AZ OBS_EL OBS_KM SIGNAL
// OFFSET: the time offset in days; UTC: the moment in seconds from 1970;
// then the printed day and time and the numbers of the KORVEL.OUT record.
// Last, one line "end REASON RUNS OFFSET": how the search ended, in how
// many runs it was made, and the time offset (days) it ended at.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "fence/report.h"
#include "fence/search.h"
#include "geo/calendar.h"
#include "passes/inputs/element_sources.h"
#include "passes/objects/tracked_object.h"
#include "textio/files.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace {

using korvel::Single;

// Watches the search's time offset at every key poll. The keyboard is
// polled once per step, after the offset has moved, so a screen changed
// since the last poll holds the row of the step before.
class WindowDevice final : public korvel::Device {
 public:
  const Single* timeOffset = nullptr;
  double windowDays = 0;
  std::vector<Single> rowOffsets;

  void present(const korvel::Screen&) override {}
  void pumpKeys(korvel::KeyQueue& keys, const korvel::Screen& screen) override {
    if (watching_ && screen.version != version_) rowOffsets.push_back(previous_);
    watching_ = true;
    previous_ = *timeOffset;
    version_ = screen.version;
    if (static_cast<double>(*timeOffset) > windowDays) korvel::typeText(keys, "q");
  }
  void waitForKey(korvel::KeyQueue&, const korvel::Screen&) override { throw korvel::EndOfInput{}; }

 private:
  bool watching_ = false;
  Single previous_ = 0;
  std::uint64_t version_ = 0;
};

const char* endName(korvel::SearchEnd end) {
  switch (end) {
    case korvel::SearchEnd::QuitKey:
      return "window";
    case korvel::SearchEnd::StepLimit:
      return "step-limit";
    case korvel::SearchEnd::EndOfList:
      return "end-of-list";
    case korvel::SearchEnd::NotComputable:
      return "not-computable";
    case korvel::SearchEnd::Stalled:
      return "stalled";
    case korvel::SearchEnd::Decayed:
      return "decayed";
    case korvel::SearchEnd::NoLongerComputable:
      return "no-longer-computable";
  }
  return "?";
}

bool parseStart(const char* text, korvel::LocalTime& t) {
  return std::sscanf(text, "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                     &t.second) == 6;
}

// A temporary working directory for KORVEL.OUT, removed at the end.
struct ScratchDirectory {
  std::filesystem::path path;
  std::filesystem::path previous = std::filesystem::current_path();
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-crossings-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

// The records of KORVEL.OUT after its header: the quoted five-character name
// and eight-character day and time stand in fixed columns.
std::vector<std::string> reportRecords(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<std::string> records;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    records.push_back(line);
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvel;
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FILE START DAYS LATITUDE LONGITUDE\n", argv[0]);
    return 2;
  }
  LocalTime start;
  if (!parseStart(argv[2], start)) {
    std::fprintf(stderr, "bad start time: %s\n", argv[2]);
    return 2;
  }
  const double days = std::stod(argv[3]);
  const std::string file = std::filesystem::absolute(argv[1]).string();
  const passes::Result<passes::ElementFiles> read = passes::readElementFiles({file}, {});
  const passes::ElementFiles files = read ? *read : passes::ElementFiles{};
  if (!read || files.records.empty() || !files.records[0].twoLine()) {
    std::fprintf(stderr, "no two-line set in %s %s\n", argv[1], read.message().c_str());
    return 1;
  }

  ScratchDirectory scratch;
  Program program;
  program.observer = {std::stof(argv[4]), std::stof(argv[5]), 0};
  program.secondarySite = chooseSecondarySite(program.observer.longitude);
  SatelliteEngine& engine = program.engine;
  prepareElementTable(engine.table);
  engine.table.slots[1] = passes::elementSetOfTwoLine(*files.records[0].twoLine());
  engine.table.count = 1;
  engine.state = EngineState::Loaded;

  WindowDevice device;
  device.timeOffset = &program.timeOffset;
  device.windowDays = days;
  Pc pc;
  pc.device = &device;
  pc.clock.fixed = start;

  OutputFile report = openOutput("KORVEL.OUT");
  SearchRun run;
  run.mode = OutputMode::File;
  run.secondarySite = &program.secondarySite;
  run.observer = &program.observer;
  run.report = &report;
  writeReportHeader(pc, run.mode, run.report);
  SearchEnd end = SearchEnd::StepLimit;
  int runs = 0;
  while (end == SearchEnd::StepLimit) {
    end = runSearch(pc, engine, run, program.satelliteNumber, program.timeOffset,
                    program.searchStep, program.objectName);
    ++runs;
  }
  closeOutput(report);

  const std::vector<std::string> records = reportRecords("KORVEL.OUT");
  if (records.size() != device.rowOffsets.size()) {
    std::fprintf(stderr, "%zu records but %zu rows seen\n", records.size(),
                 device.rowOffsets.size());
    return 1;
  }
  const double startSeconds =
      static_cast<double>(passes::daysFromCivil({start.year, start.month, start.day})) *
          passes::SECONDS_PER_DAY +
      (start.hour * 60 + start.minute) * 60 + start.second;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double offset = static_cast<double>(device.rowOffsets[i]);
    std::string numbers = records[i].substr(19);
    for (char& c : numbers)
      if (c == ',') c = ' ';
    std::printf("%.9g %.3f \"%s\" %s\n", offset, startSeconds + offset * passes::SECONDS_PER_DAY,
                records[i].substr(9, 8).c_str(), numbers.c_str());
  }
  std::printf("end %s %d %.9g\n", endName(end), runs, static_cast<double>(program.timeOffset));
  return 0;
}
