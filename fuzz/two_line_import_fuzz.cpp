// Fuzzes the two-line element scan over a table of a few catalogue numbers.
// Beside "no crash": a byte-order mark in front changes nothing, and a slot
// the scan changed holds the elements of a set in the input that passes
// every check a two-line reader makes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "elements/two_line_import.h"
#include "fuzz_checks.h"
#include "textio/files.h"
#include "textio/parse_number.h"

namespace {

using namespace korvel;

const char* const NUMBERS[] = {"25544", "00005", "  694", "1", "16609"};

void prepare(fuzzing::Target& t) {
  int slot = 1;
  for (const char* n : NUMBERS) {
    t.table.slots[static_cast<std::size_t>(slot)].name = "SAT  ";
    t.table.slots[static_cast<std::size_t>(slot)].catalogNumber = n;
    ++slot;
  }
  t.table.count = slot - 1;
}

std::optional<std::string> scan(fuzzing::Target& t, std::string_view bytes) {
  prepare(t);
  InputFile file = inputFromBytes("AMATEUR.TXT", bytes);
  return fuzzing::readThenList(
      t, [&] { scanTwoLineFile(t.pc, t.table, t.table.count, "ISS  ", file); });
}

// The checks of a sound set, written out once more here so that the scan
// is held against a second reading of the rules.
bool checksumHolds(const std::string& line) {
  if (line.size() < 69 || line[68] == ' ') return true;
  int sum = 0;
  for (std::size_t i = 0; i < 68; ++i) {
    if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
    if (line[i] == '-') sum += 1;
  }
  return line[68] == static_cast<char>('0' + sum % 10);
}

bool soundPair(const std::string& one, const std::string& two, const std::string& number) {
  return one.size() >= 68 && two.size() >= 68 && one[0] == '1' && two[0] == '2' &&
         one.substr(2, 5) == number && two.substr(2, 5) == number && checksumHolds(one) &&
         checksumHolds(two);
}

// The field reads as `value`; a field that ends the program when read
// cannot have given it.
bool readsAs(const std::string& field, double value) {
  try {
    return parseNumber(field) == value;
  } catch (const RunTimeError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzzing::withoutMark(fuzzing::bytesOf(data, size));
  fuzzing::Target plain;
  const std::optional<std::string> error = scan(plain, input);

  fuzzing::Target marked;
  fuzzing::require(scan(marked, fuzzing::BYTE_ORDER_MARK + std::string(input)) == error);
  fuzzing::require(fuzzing::sameTable(marked.table, plain.table));

  fuzzing::Target before;
  prepare(before);
  const std::vector<std::string> lines = fuzzing::linesOf(input);
  for (int slot = 1; slot <= plain.table.count; ++slot) {
    const ElementSet& now = plain.table.slots[static_cast<std::size_t>(slot)];
    if (fuzzing::sameSet(now, before.table.slots[static_cast<std::size_t>(slot)])) continue;
    fuzzing::require(now.meanMotion > 0 && now.meanMotion < 20);
    fuzzing::require(now.eccentricity >= 0 && now.eccentricity < 1);
    bool found = false;
    for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i)
      found = soundPair(lines[i], lines[i + 1], now.catalogNumber) &&
              readsAs(lines[i + 1].substr(52, 11), now.meanMotion) &&
              readsAs(lines[i].substr(20, 12), now.epochDay);
    fuzzing::require(found);
  }
  return 0;
}
