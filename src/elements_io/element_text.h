// Element files of every form, told apart by their content: two-line sets,
// the program's own KORVEL.ORB, and orbit mean-elements messages (OMM) in
// CSV, JSON, XML and KVN. The OMM readers give two-line element sets with
// a warning for each record that must not be run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sgp4/two_line_elements.h"

namespace korvel::elements_io {

enum class ElementForm { TwoLine, OwnFile, OmmCsv, OmmJson, OmmXml, OmmKvn };

// The form of a file's bytes (a UTF-8 byte-order mark and CR LF allowed):
// "<" opens XML, "[" or "{" JSON, a first line of comma-separated keys
// naming NORAD_CAT_ID CSV, a first line naming CCSDS_OMM_VERS KVN, a
// "Satellite:" label before any line 1 or 2 the program's own file, and
// anything else is read as two-line sets.
ElementForm elementFormOf(std::string_view bytes);
std::string_view formName(ElementForm form);

// What a file that gave no element set holds instead, for the line that
// says so: "the file is empty", "the first line looks like HTML", ...
std::string whatTextHolds(std::string_view bytes);

// A record that was not used: the 1-based line where it starts, which
// record it is and why ("object 3, NORAD_CAT_ID 115544: EPHEMERIS_TYPE 4
// is ..."), and its catalogue number when it names one (else -1).
struct RecordWarning {
  int line = 0;
  std::string reason;
  long catalogNumber = -1;
};

// Takes each set as it is read, in place of OmmText::sets, so that a
// large file's sets are not held twice.
using SetSink = std::function<void(sgp4::TwoLineElements&&)>;

struct OmmText {
  std::vector<sgp4::TwoLineElements> sets;  // in file order (empty when a sink took them)
  std::vector<int> lines;                   // the line each set starts at
  std::vector<RecordWarning> warnings;
  SetSink take;  // when given, takes the sets
};

// One reader per OMM form. The JSON reader may grow the string's capacity
// (its parser reads a little past the end); the XML reader parses in place
// and leaves the bytes changed.
OmmText readOmmCsv(std::string_view bytes, const SetSink& take = {});
OmmText readOmmKvn(std::string_view bytes, const SetSink& take = {});
OmmText readOmmJson(std::string& bytes, const SetSink& take = {});
OmmText readOmmXml(std::string& bytes, const SetSink& take = {});
// The reader of `form` (an OMM form; others give nothing).
OmmText readOmmText(ElementForm form, std::string& bytes, const SetSink& take = {});

}  // namespace korvel::elements_io
