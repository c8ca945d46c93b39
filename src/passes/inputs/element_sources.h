// Where the element sets of a run come from: two-line files (with or
// without name lines), OMM files, the program's own element file, and the
// default choice in the current directory.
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
  long catalogNumber = -1;                       // -1 when the file gives none that reads
  std::string catalog;                           // as printed: "00005", "115544"
  std::string name;                              // empty when the file gives none
  double epoch = 0;                              // UTC seconds from 1970
  std::optional<sgp4::TwoLineElements> twoLine;  // a two-line or OMM set, or else
  ElementSet elementSet;                         // a set of the program's own file
};

struct ElementFiles {
  std::vector<ElementRecord> records;  // in file order
  int skipped = 0;                     // sets skipped: malformed, or not for SGP4
};

// Reads the files in order, each in the form its content shows: the
// program's own element file, OMM in CSV, JSON, XML or KVN, or two-line
// sets (large ones in pieces on `threads` threads). A file that cannot be
// read or gives no usable set is the failure, naming what it holds
// instead. A set skipped is a warning on
// `warn`, when it is given (the warnings of the files before it come out too when a file
// cannot be read).
Result<ElementFiles> readElementFiles(const std::vector<std::string>& names, const NoteSink& warn,
                                      unsigned threads = 1);

// The files to read when none is named: VISUAL.TXT in the directory,
// matched ignoring case, else KORVEL.ORB; the reason when there is none or
// the choice is not clear.
Result<std::vector<std::string>> defaultElementFiles(const std::filesystem::path& directory);

}  // namespace korvel::passes
