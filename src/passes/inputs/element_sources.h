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
  std::vector<std::string> warnings;   // one line each, for standard error
  int skipped = 0;                     // malformed two-line sets
  std::string failure;                 // a file that cannot be read: the line for standard error
};

// Reads the files in order. A file whose first line is a "Satellite:" label
// is read as the program's own element file, any other as two-line sets,
// large ones in pieces on `threads` threads.
ElementFiles readElementFiles(const std::vector<std::string>& names, unsigned threads = 1);

// The files to read when none is named: VISUAL.TXT in the directory,
// matched ignoring case, else KORVEL.ORB. Empty, with the reason in
// `problem`, when there is none or the choice is not clear.
std::vector<std::string> defaultElementFiles(const std::filesystem::path& directory,
                                             std::string& problem);

}  // namespace korvel::passes
