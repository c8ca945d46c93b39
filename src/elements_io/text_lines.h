// Small helpers the element readers share: the byte-order mark, line ends,
// line numbers of positions and the record's warning.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "elements_io/element_text.h"
#include "elements_io/omm_fields.h"

namespace korvel::elements_io {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

inline std::string_view withoutMark(std::string_view bytes) {
  if (bytes.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
    bytes.remove_prefix(BYTE_ORDER_MARK.size());
  return bytes;
}

// The next line of `text` from `at` (without its CR LF, LF or CR); `at`
// moves past the line end.
inline std::string_view nextLine(std::string_view text, std::size_t& at) {
  std::size_t end = at;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  const std::string_view line = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n') ++at;
  return line;
}

// Line numbers of positions met in increasing order.
struct LineCounter {
  const char* at;
  int line = 1;
  explicit LineCounter(const char* start) : at(start) {}
  int lineOf(const char* position) {
    if (position > at) {
      line += static_cast<int>(std::count(at, position, '\n'));
      at = position;
    }
    return line;
  }
};

// Adds the set of a record, or the warning that says why it is not used.
inline void addRecord(OmmText& text, const OmmFields& fields, int line, const std::string& record) {
  std::string problem;
  if (auto set = elementsOfOmm(fields, problem)) {
    if (text.take)
      text.take(std::move(*set));
    else
      text.sets.push_back(std::move(*set));
    text.lines.push_back(line);
    return;
  }
  const std::string label = ommRecordLabel(fields);
  RecordWarning w{line, record + (label.empty() ? "" : ", " + label) + ": " + problem, -1};
  if (!label.empty()) w.catalogNumber = std::stol(label.substr(label.find(' ') + 1));
  text.warnings.push_back(std::move(w));
}

}  // namespace korvel::elements_io
