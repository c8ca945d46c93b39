// KORVEL.ORB, the element file: labelled thirteen-line records, read once at
// the first computation and written back on request after an import.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orbit/element_set.h"
#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// Reads KORVEL.ORB into the table, showing the lines it reads.
void loadElementFile(Pc& pc, ElementTable& table);
// The element-file reader over an open file (loadElementFile without the open).
void readElementFile(Pc& pc, ElementTable& table, InputFile& file);
// Why an element file does not read: the error's text ("Input past end of
// file") and its code location.
struct ElementFileProblem {
  std::string text;
  std::string location;
};
// The element-file reader without a screen: the records in `bytes`, the
// contents of a file named `name`, into the table; the problem that stops
// it, if any. `korvel passes` reads with it, and a save checks its text.
std::optional<ElementFileProblem> readElementFileBytes(std::string_view name,
                                                       std::string_view bytes, ElementTable& table);
// The next line's number, read from two characters after its first colon.
Double readLabelValue(InputFile& file);

// The bytes of the element file of the table.
std::string elementFileText(const ElementTable& table);
// The bytes writeElementFile writes: elementFileText once it has been read
// back through the element-file reader. Text that would not load ends the
// program with the reader's error, naming KORVEL.ORB.
std::string checkedElementFileText(const ElementTable& table);
// Replaces KORVEL.ORB with the table's records; a failed save leaves the old
// file as it was.
void writeElementFile(const ElementTable& table);
// The save question after an import; any answer but "N" saves.
void askSaveElementFile(Pc& pc, const ElementTable& table);

}  // namespace korvel
