// A headless PC in a fresh temporary working directory, for the element
// file, the two-line import and the satellite list.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/engine.h"
#include "support/headless_pc.h"
#include "support/iss_record.h"
#include "textio/run_time_error.h"

namespace korvel::testing {

class Workspace : public HeadlessPc {
 public:
  Workspace() : HeadlessPc("korvel-elements") {}

  // The rows of rows(), trailing blank rows dropped.
  std::vector<std::string> transcript() const {
    std::vector<std::string> lines = rows();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  // Names in the working directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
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

inline bool sameSet(const ElementSet& a, const ElementSet& b) {
  return a.name == b.name && a.catalogNumber == b.catalogNumber && a.epochYear == b.epochYear &&
         a.epochDay == b.epochDay && a.elementSetNumber == b.elementSetNumber &&
         a.inclination == b.inclination && a.rightAscension == b.rightAscension &&
         a.eccentricity == b.eccentricity && a.argumentOfPerigee == b.argumentOfPerigee &&
         a.meanAnomaly == b.meanAnomaly && a.meanMotion == b.meanMotion &&
         a.decayRate == b.decayRate && a.epochRevolution == b.epochRevolution;
}

}  // namespace korvel::testing
