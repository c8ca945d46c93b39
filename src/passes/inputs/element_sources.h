// Where the element sets of a run come from: two-line files (with or
// without name lines), OMM files, the program's own element file, and the
// default choice in the current directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orbit/element_set.h"
#include "sgp4/two_line_elements.h"
#include "text/result.h"

namespace korvel::passes {

// A set of the program's own element file, with its number and name as
// the run shows them ("00005", trimmed).
struct OwnFileSet {
  std::string catalog;
  std::string name;
  ElementSet elements;
};

// One set as read, in the form it came in: a two-line or OMM set, or a set
// of the program's own file. Compact, as a catalogue of tens of thousands
// of sets is held whole: the number and name live in the set alone.
struct ElementRecord {
  std::uint32_t file = 0;   // index into ElementFiles::files
  long catalogNumber = -1;  // -1 when the file gives none that reads
  double epoch = 0;         // UTC seconds from 1970
  std::variant<sgp4::TwoLineElements, OwnFileSet> set;

  const sgp4::TwoLineElements* twoLine() const { return std::get_if<sgp4::TwoLineElements>(&set); }
  const OwnFileSet* ownFile() const { return std::get_if<OwnFileSet>(&set); }
  // As printed: "00005", "115544".
  const std::string& catalog() const { return twoLine() ? twoLine()->catalog : ownFile()->catalog; }
  // Empty when the file gives none.
  const std::string& name() const { return twoLine() ? twoLine()->name : ownFile()->name; }
};

struct ElementFiles {
  std::vector<std::string> files;      // the names read, as the records count them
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
