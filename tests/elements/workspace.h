// A headless PC in a fresh temporary working directory, for the element
// file, the two-line import and the satellite list.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/engine.h"
#include "textio/headless.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"
#include "textio/screen.h"

namespace korvel::testing {

class Workspace {
 public:
  Workspace() {
    char pattern[] = "/tmp/korvel-elements-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    pc.device = &device;
    pc.screen.history = &history;
    pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
  }
  ~Workspace() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Queues answers, one per prompt; each gets its Enter.
  template <typename... Answers>
  void answer(const Answers&... answers) {
    (device.answers.push_back(std::string(answers) + "\r"), ...);
  }

  std::string row(int r) const { return rowText(pc.screen, r); }
  // Every row that left the screen, then the rows on it, trailing blank rows dropped.
  std::vector<std::string> transcript() const {
    std::vector<std::string> lines;
    for (const TextRow& r : history) lines.push_back(textOf(r));
    for (int r = 1; r <= Screen::ROWS; ++r) lines.push_back(row(r));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Names in the working directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path directory() const { return directory_; }

  std::vector<TextRow> history;
  ScriptedDevice device;
  Pc pc;

 private:
  static std::string textOf(const TextRow& r) {
    std::string line;
    for (const Cell& c : r) line.push_back(static_cast<char>(c.code));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// Runs f and returns the text of the run-time error it raised, or "" if none.
template <typename F>
std::string runTimeErrorOf(F&& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.text;
  }
  return "";
}

// A table as a new engine has it.
inline ElementTable builtInTable() {
  ElementTable table;
  prepareElementTable(table);
  return table;
}

// The International Space Station set of the sample element file.
inline ElementSet issSet() {
  ElementSet s;
  s.name = "ISS  ";
  s.catalogNumber = "25544";
  s.epochYear = 2008;
  s.epochDay = 264.51782528;
  s.elementSetNumber = "292";
  s.inclination = 51.6416f;
  s.rightAscension = 247.4627f;
  s.eccentricity = 0.0006703f;
  s.argumentOfPerigee = 130.536f;
  s.meanAnomaly = 325.0288f;
  s.meanMotion = 15.72125391;
  s.decayRate = -0.00002182;
  s.epochRevolution = 56353;
  return s;
}

inline const char* ISS_RECORD =
    "Satellite:       ISS  \r\n"
    "Catalog number:  25544\r\n"
    "Epoch time:      08264.51782528\r\n"
    "Element set:     292\r\n"
    "Inclination:     51.6416 \r\n"
    "RA of node:      247.4627 \r\n"
    "Eccentricity:    .0006703 \r\n"
    "Arg of Perigee:  130.536 \r\n"
    "Mean Anomaly:    325.0288 \r\n"
    "Mean Motion:     15.72125391 \r\n"
    "Decay Rate:     -.00002182 \r\n"
    "Epoch Rev:       56353 \r\n"
    "Checksum:        0\r\n"
    "\r\n";

inline bool sameSet(const ElementSet& a, const ElementSet& b) {
  return a.name == b.name && a.catalogNumber == b.catalogNumber && a.epochYear == b.epochYear &&
         a.epochDay == b.epochDay && a.elementSetNumber == b.elementSetNumber &&
         a.inclination == b.inclination && a.rightAscension == b.rightAscension &&
         a.eccentricity == b.eccentricity && a.argumentOfPerigee == b.argumentOfPerigee &&
         a.meanAnomaly == b.meanAnomaly && a.meanMotion == b.meanMotion &&
         a.decayRate == b.decayRate && a.epochRevolution == b.epochRevolution;
}

}  // namespace korvel::testing
