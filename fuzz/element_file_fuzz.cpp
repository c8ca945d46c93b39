// Fuzzes the element-file reader, then lists what it loaded.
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
  InputFile file = inputFromBytes("KORVEL.ORB", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    readElementFile(pc, table, file);
    fuzzing::checkTable(table);
    listSatellites(pc, table);
  } catch (const RunTimeError&) {
    // A run-time error ends the program: defined behaviour.
  }
  fuzzing::checkTable(table);
  return 0;
}
