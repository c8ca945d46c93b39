// Fuzzes the two-line element scan over a table of a few catalogue numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "elements/engine.h"
#include "fuzz_checks.h"
#include "textio/files.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvel;
  Pc pc;
  pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
  ElementTable table;
  prepareElementTable(table);
  const char* numbers[] = {"25544", "00005", "  694", "1", "16609"};
  int slot = 1;
  for (const char* n : numbers) {
    table.slots[static_cast<std::size_t>(slot)].name = "SAT  ";
    table.slots[static_cast<std::size_t>(slot)].catalogNumber = n;
    ++slot;
  }
  table.count = slot - 1;
  InputFile file = inputFromBytes("AMATEUR.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    scanTwoLineFile(pc, table, table.count, "ISS  ", file);
    fuzzing::checkTable(table);
    listSatellites(pc, table);
  } catch (const RunTimeError&) {
    // A run-time error ends the program: defined behaviour.
  }
  fuzzing::checkTable(table);
  return 0;
}
