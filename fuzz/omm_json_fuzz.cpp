// Fuzzes the OMM JSON reader: see omm_checks.h for what must hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "omm_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  korvel::fuzzing::checkOmmText(korvel::elements_io::readOmmJson(bytes));
  return 0;
}
