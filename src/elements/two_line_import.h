// The NASA two-line element import: refreshes the orbital elements of the
// slots whose catalogue numbers a two-line file holds, then offers to save.
#pragma once

#include <string>

#include "orbit/element_set.h"
#include "textio/files.h"

namespace korvel {

struct Pc;

// The import with its file prompt and the save question; slots 1 to
// searchLimit are matched. `objectName` stands before the file's first line.
void importTwoLineFile(Pc& pc, ElementTable& table, int searchLimit, const std::string& objectName);
// The scan of an open two-line element file (the import without its prompts
// and the save question).
void scanTwoLineFile(Pc& pc, ElementTable& table, int searchLimit, const std::string& objectName,
                     InputFile& file);

}  // namespace korvel
