// Telling the forms of element files apart by their content, and saying
// what a file that holds none of them holds instead.
#include "elements_io/element_text.h"

#include <cctype>

#include "elements_io/text_lines.h"
#include "text/printable_text.h"

namespace korvel::elements_io {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  // The cast through unsigned char is needed because toupper is undefined for a negative char,
  // which a byte above 127 can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The first line that is not blank, blanks in front of it removed.
std::string_view firstLine(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::string_view line = nextLine(text, at);
    const std::size_t first = line.find_first_not_of(" \t");
    // The result is a view into `text`, so it lives only as long as those bytes. Dropping the
    // indent lets an indented "{" or "<" still tell the form by its first character.
    if (first != std::string_view::npos) return line.substr(first);
  }
  return {};
}

}  // namespace

// Tests run from the most distinctive opening to the least, and two-line is the fallback: empty or
// unrecognised bytes also come back as TwoLine, so that answer doesn't prove that any element set
// is present.
ElementForm elementFormOf(std::string_view bytes) {
  const std::string_view text = withoutMark(bytes);
  const std::string_view first = firstLine(text);
  if (!first.empty() && first.front() == '<') {
    // The root element may follow a declaration or comments, so the first 4096 bytes are searched,
    // in upper case. The ":OMM" patterns catch a namespace prefix, as in "<x:omm>". Markup with
    // none of the four falls through to the tests below.
    const std::string head = upper(text.substr(0, 4096));
    if (head.find("<NDM") != std::string::npos || head.find("<OMM") != std::string::npos ||
        head.find(":NDM") != std::string::npos || head.find(":OMM") != std::string::npos)
      return ElementForm::OmmXml;
  }
  if (!first.empty() && (first.front() == '[' || first.front() == '{')) return ElementForm::OmmJson;
  // A CSV header may name CCSDS_OMM_VERS first too, as some sources write.
  if (first.find(',') != std::string_view::npos &&
      first.find("NORAD_CAT_ID") != std::string_view::npos)
    return ElementForm::OmmCsv;
  if (first.substr(0, 14) == "CCSDS_OMM_VERS") return ElementForm::OmmKvn;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view line = nextLine(text, at);
    // Compares the line's first ten characters, exactly the label's length, in any letter case. An
    // indented label does not match.
    if (upper(line.substr(0, 10)) == "SATELLITE:") return ElementForm::OwnFile;
    const sgp4::TwoLineKind kind = sgp4::twoLineKindOf(line);
    // The first element line settles the question, so a "SATELLITE:" further down cannot turn a
    // two-line file into an OwnFile.
    if (kind == sgp4::TwoLineKind::First || kind == sgp4::TwoLineKind::Second) break;
  }
  return ElementForm::TwoLine;
}

std::string_view formName(ElementForm form) {
  switch (form) {
    case ElementForm::TwoLine:
      return "two-line";
    case ElementForm::OwnFile:
      return "KORVEL.ORB";
    case ElementForm::OmmCsv:
      return "OMM CSV";
    case ElementForm::OmmJson:
      return "OMM JSON";
    case ElementForm::OmmXml:
      return "OMM XML";
    case ElementForm::OmmKvn:
      return "OMM KVN";
  }
  return "";
}

std::string whatTextHolds(std::string_view bytes) {
  const std::string_view text = withoutMark(bytes);
  const std::string_view first = firstLine(text);
  if (text.empty()) return "the file is empty";
  // Both empty cases must return before the front() calls below, which need at least one
  // character.
  if (first.empty()) return "the file holds only blank lines";
  const std::string head = upper(first.substr(0, 200));
  // rfind with position 0 is a prefix test. The last condition finds a page whose "<HTML" comes
  // after something else, such as a comment.
  if (head.rfind("<!DOCTYPE HTML", 0) == 0 || head.rfind("<HTML", 0) == 0 ||
      (head.front() == '<' && upper(text.substr(0, 4096)).find("<HTML") != std::string::npos))
    return "the first line looks like HTML (a web page, not element sets)";
  if (first.front() == '<') return "the first line looks like XML of another kind";
  std::string shown = passes::printable(first.substr(0, 60));
  // A 60-character line is shown whole, while one of 61 is cut to 60 and gets the dots.
  if (first.size() > 60) shown += "...";
  return "the first line is '" + shown + "'";
}

OmmText readOmmText(ElementForm form, std::string& bytes, const SetSink& take) {
  switch (form) {
    case ElementForm::OmmCsv:
      return readOmmCsv(bytes, take);
    case ElementForm::OmmJson:
      return readOmmJson(bytes, take);
    case ElementForm::OmmXml:
      return readOmmXml(bytes, take);
    case ElementForm::OmmKvn:
      return readOmmKvn(bytes, take);
    default:
      // TwoLine and OwnFile give an empty result, and `take` is not called.
      return {};
  }
}

}  // namespace korvel::elements_io
