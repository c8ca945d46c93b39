// Fuzzes the element-file reader, then lists what it loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "textio/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvel;
  fuzzing::Target t;
  InputFile file = inputFromBytes("KORVEL.ORB", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::readThenList(t, [&] { readElementFile(t.pc, t.table, file); });
  return 0;
}
