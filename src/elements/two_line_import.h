// The NASA two-line element import: refreshes the orbital elements of the
// slots whose catalogue numbers a two-line or OMM file holds, then offers
// to save.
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
// The same for an open OMM file (CSV, JSON, XML or KVN): each record whose
// NORAD_CAT_ID is a slot's catalogue number (as a number, "B5544" for
// 115544) is shown and taken as the two-line set it would be; a record
// that is not used for such a slot is named with its reason.
void scanOmmFile(Pc& pc, ElementTable& table, int searchLimit, InputFile& file);

}  // namespace korvel
