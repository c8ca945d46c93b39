// Fuzzes the two-line element scan over a table of a few catalogue numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "textio/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvel;
  fuzzing::Target t;
  ElementTable& table = t.table;
  const char* numbers[] = {"25544", "00005", "  694", "1", "16609"};
  int slot = 1;
  for (const char* n : numbers) {
    table.slots[static_cast<std::size_t>(slot)].name = "SAT  ";
    table.slots[static_cast<std::size_t>(slot)].catalogNumber = n;
    ++slot;
  }
  table.count = slot - 1;
  InputFile file = inputFromBytes("AMATEUR.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::readThenList(t, [&] { scanTwoLineFile(t.pc, table, table.count, "ISS  ", file); });
  return 0;
}
