// What must hold after any input: the table stays within its bounds and
// holds no value that is not a finite number, listing it is defined, and
// the properties the element file and the import promise their users.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elements/engine.h"
#include "elements/satellite_list.h"
#include "orbit/element_set.h"
#include "textio/files.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace korvel::fuzzing {

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline void checkTable(const ElementTable& table) {
  require(table.count >= 0 && table.count <= LAST_SLOT);
  for (const ElementSet& s : table.slots) {
    require(s.name.empty() || s.name.size() == 5);
    require(s.catalogNumber.size() <= 6);
    for (double v : {double(s.epochYear), s.epochDay, double(s.inclination), double(s.rightAscension),
                     double(s.eccentricity), double(s.argumentOfPerigee), double(s.meanAnomaly),
                     s.meanMotion, s.decayRate, double(s.epochRevolution)})
      require(std::isfinite(v));
  }
}

// Bit for bit the same set.
inline bool sameSet(const ElementSet& a, const ElementSet& b) {
  auto same = [](auto x, auto y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return a.name == b.name && a.catalogNumber == b.catalogNumber && a.elementSetNumber == b.elementSetNumber &&
         same(a.epochYear, b.epochYear) && same(a.epochDay, b.epochDay) &&
         same(a.inclination, b.inclination) && same(a.rightAscension, b.rightAscension) &&
         same(a.eccentricity, b.eccentricity) && same(a.argumentOfPerigee, b.argumentOfPerigee) &&
         same(a.meanAnomaly, b.meanAnomaly) && same(a.meanMotion, b.meanMotion) &&
         same(a.decayRate, b.decayRate) && same(a.epochRevolution, b.epochRevolution);
}

inline bool sameTable(const ElementTable& a, const ElementTable& b) {
  if (a.count != b.count) return false;
  for (std::size_t i = 0; i < a.slots.size(); ++i)
    if (!sameSet(a.slots[i], b.slots[i])) return false;
  return true;
}

// A PC under a fixed clock and a table as a new engine has it.
struct Target {
  Target() {
    pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
    prepareElementTable(table);
  }
  Pc pc;
  ElementTable table;
};

// Runs read, which fills the target's table from the input, then lists the
// table; checks the table after each. A run-time error ends the program:
// defined behaviour. Gives the error's text, if one ended the read.
template <typename Read>
std::optional<std::string> readThenList(Target& target, Read read) {
  std::optional<std::string> error;
  try {
    read();
    checkTable(target.table);
    listSatellites(target.pc, target.table);
  } catch (const RunTimeError& e) {
    error = e.text;
  }
  checkTable(target.table);
  return error;
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The input without byte-order marks in front, so that one mark can be put
// before it.
inline std::string_view withoutMark(std::string_view input) {
  while (input.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) input.remove_prefix(BYTE_ORDER_MARK.size());
  return input;
}

// The lines of the input as the line reader gives them.
inline std::vector<std::string> linesOf(std::string_view bytes) {
  InputFile file = inputFromBytes("LINES", bytes);
  std::vector<std::string> lines;
  while (!atEnd(file)) lines.push_back(readLine(file));
  return lines;
}

}  // namespace korvel::fuzzing
