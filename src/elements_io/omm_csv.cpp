// OMM as CSV: a header line naming the keys, then one record a line. Any
// column order, extra columns ignored, fields may be quoted ("a, b" and ""
// for a quote inside).
#include <vector>

#include "elements_io/text_lines.h"

namespace korvel::elements_io {
namespace {

// The fields of one line; quotes removed (a quoted field with "" inside
// keeps both quotes, which no key that is read contains).
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t at = 0;
  while (true) {
    if (at < line.size() && line[at] == '"') {
      std::size_t end = at + 1;
      while (end < line.size() &&
             (line[end] != '"' || (end + 1 < line.size() && line[end + 1] == '"')))
        end += line[end] == '"' ? 2u : 1u;
      fields.push_back(line.substr(at + 1, std::min(end, line.size()) - at - 1));
      at = line.find(',', end);
    } else {
      const std::size_t comma = line.find(',', at);
      fields.push_back(
          line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
      at = comma;
    }
    if (at == std::string_view::npos) return;
    ++at;
  }
}

}  // namespace

OmmText readOmmCsv(std::string_view bytes, const SetSink& take) {
  const std::string_view text = withoutMark(bytes);
  OmmText result;
  result.take = take;
  std::size_t at = 0;
  int lineNumber = 0;
  std::vector<std::string_view> fields;
  std::vector<std::optional<OmmKey>> columns;
  bool header = true;
  while (at < text.size()) {
    const std::string_view line = nextLine(text, at);
    ++lineNumber;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    splitFields(line, fields);
    if (header) {
      for (std::string_view f : fields) {
        while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
        while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
        columns.push_back(ommKeyOf(f));
      }
      header = false;
      continue;
    }
    OmmFields record;
    for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i)
      if (columns[i]) record.give(*columns[i], fields[i]);
    if (fields.size() > columns.size()) {
      RecordWarning w{lineNumber,
                      "line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                          " fields, the header names " + std::to_string(columns.size()),
                      -1};
      result.warnings.push_back(std::move(w));
      continue;
    }
    addRecord(result, record, lineNumber, "line " + std::to_string(lineNumber));
  }
  return result;
}

}  // namespace korvel::elements_io
