// Where the element sets of a run come from: two-line files (with or
// without name lines), the program's own element file, and the default
// choice in the current directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "orbit/element_set.h"
#include "sgp4/two_line_elements.h"
#include "text/result.h"

namespace korvel::passes {

// One set as read.
struct ElementRecord {
  std::string file;
  std::string catalog;                           // as in the file
  std::string name;                              // empty when the file gives none
  double epoch = 0;                              // UTC seconds from 1970
  std::optional<sgp4::TwoLineElements> twoLine;  // a two-line set, or else
  ElementSet elementSet;                         // a set of the program's own file
};

struct ElementFiles {
  std::vector<ElementRecord> records;  // in file order
  int skipped = 0;                     // malformed two-line sets
};

// Reads the files in order. A file whose first line is a "Satellite:" label
// is read as the program's own element file, any other as two-line sets,
// large ones in pieces on `threads` threads. A set skipped is a warning on
// `warn`, when it is given (the warnings of the files before it come out too when a file
// cannot be read).
Result<ElementFiles> readElementFiles(const std::vector<std::string>& names, const NoteSink& warn,
                                      unsigned threads = 1);

// The files to read when none is named: VISUAL.TXT in the directory,
// matched ignoring case, else KORVEL.ORB; the reason when there is none or
// the choice is not clear.
Result<std::vector<std::string>> defaultElementFiles(const std::filesystem::path& directory);

}  // namespace korvel::passes
