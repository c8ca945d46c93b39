// OMM in the CCSDS key = value text form: one or many messages, each
// starting with its CCSDS_OMM_VERS line; COMMENT lines and units in
// brackets after a value ("[rev/day]") are ignored.
#include "elements_io/text_lines.h"

namespace korvel::elements_io {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A number of 0 means that no message has begun. The fields are views into the text being read.
struct Message {
  OmmFields fields;
  int line = 0;
  int number = 0;
  std::string broken;  // a line that is not KEY = value
};

// A broken line outranks the keys: the record gets a warning without a conversion, even if its
// required keys were all given.
void finish(OmmText& result, const Message& m) {
  if (m.number == 0) return;
  const std::string record = "message " + std::to_string(m.number);
  if (!m.broken.empty()) {
    const std::string label = ommRecordLabel(m.fields);
    result.warnings.push_back(
        {m.line, record + (label.empty() ? "" : ", " + label) + ": " + m.broken, -1});
    return;
  }
  addRecord(result, m.fields, m.line, record);
}

}  // namespace

OmmText readOmmKvn(std::string_view bytes, const SetSink& take) {
  const std::string_view text = withoutMark(bytes);
  OmmText result;
  result.take = take;
  Message message;
  int messages = 0;
  std::size_t at = 0;
  int lineNumber = 0;
  while (at < text.size()) {
    const std::string_view line = trimmed(nextLine(text, at));
    ++lineNumber;
    if (line.empty() || line.substr(0, 7) == "COMMENT") continue;
    const std::size_t equals = line.find('=');
    const std::string_view key = trimmed(line.substr(0, equals));
    // The first line that counts opens message 1 even when it is no version line; after that only
    // CCSDS_OMM_VERS opens one. The message before must be finished before it is overwritten.
    if (key == "CCSDS_OMM_VERS" || message.number == 0) {
      finish(result, message);
      message = Message{};
      message.number = ++messages;
      message.line = lineNumber;
    }
    if (equals == std::string_view::npos) {
      // Only the first broken line is kept. Reading goes on, so a later NORAD_CAT_ID can still
      // label the warning.
      if (message.broken.empty())
        message.broken = "line " + std::to_string(lineNumber) + " is not KEY = value";
      continue;
    }
    std::string_view value = trimmed(line.substr(equals + 1));
    // Drops a closing unit: "15.5 [rev/day]" becomes "15.5".
    if (!value.empty() && value.back() == ']') {
      const std::size_t open = value.rfind('[');
      if (open != std::string_view::npos) value = trimmed(value.substr(0, open));
    }
    if (const std::optional<OmmKey> k = ommKeyOf(key)) message.fields.give(*k, value);
  }
  // No version line follows the last message, so it is finished here.
  finish(result, message);
  return result;
}

}  // namespace korvel::elements_io
