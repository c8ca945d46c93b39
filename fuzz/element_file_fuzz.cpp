// Fuzzes the element-file reader, then lists what it loaded. Beside "no
// crash": a byte-order mark in front changes nothing, a save refuses only a
// table whose text would not load, and a loaded table that is saved and
// read back stays the same table from then on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "elements/element_file.h"
#include "fuzz_checks.h"
#include "textio/files.h"
#include "textio/run_time_error.h"

namespace {

using namespace korvel;

// The table of an element file's bytes, or the error that ended the load.
std::optional<std::string> load(fuzzing::Target& t, std::string_view bytes) {
  InputFile file = inputFromBytes("KORVEL.ORB", bytes);
  return fuzzing::readThenList(t, [&] { readElementFile(t.pc, t.table, file); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzzing::withoutMark(fuzzing::bytesOf(data, size));
  fuzzing::Target plain;
  const std::optional<std::string> error = load(plain, input);

  fuzzing::Target marked;
  fuzzing::require(load(marked, fuzzing::BYTE_ORDER_MARK + std::string(input)) == error);
  fuzzing::require(fuzzing::sameTable(marked.table, plain.table));
  if (error) return 0;

  // A save refuses a table whose text would not load back (a value at the
  // top of its range can round past it in print form), and only such a one.
  std::string saved;
  try {
    saved = checkedElementFileText(plain.table);
  } catch (const RunTimeError&) {
    fuzzing::Target refused;
    fuzzing::require(load(refused, elementFileText(plain.table)).has_value());
    return 0;
  }
  fuzzing::require(saved == elementFileText(plain.table));
  // The first save writes each value in its print form; from the table read
  // back from it on, saving and reading give the same table and bytes.
  fuzzing::Target once;
  fuzzing::require(!load(once, saved));
  const std::string savedAgain = elementFileText(once.table);
  fuzzing::Target twice;
  fuzzing::require(!load(twice, savedAgain));
  fuzzing::require(fuzzing::sameTable(twice.table, once.table));
  fuzzing::require(elementFileText(twice.table) == savedAgain);
  return 0;
}
