// OMM as JSON: an array of objects of the keys (or one object), numbers
// given as numbers or as strings, other keys ignored. Read with simdjson's
// on-demand parser over the file's own bytes: the numbers are taken as
// their text, so they convert exactly as the other forms' do.
#include <simdjson.h>

#include "elements_io/text_lines.h"

namespace korvel::elements_io {
namespace {

namespace json = simdjson::ondemand;

std::string_view trimmedToken(std::string_view s) {
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The fields of one object: strings and numbers as their text, null as
// not given, anything else as a value that is no text.
void readObject(json::object object, OmmFields& fields) {
  for (auto field : object) {
    const std::string_view key = field.unescaped_key().value();
    const std::optional<OmmKey> k = ommKeyOf(key);
    if (!k) continue;
    json::value value = field.value();
    switch (value.type().value()) {
      case json::json_type::string:
        fields.give(*k, value.get_string().value());
        break;
      case json::json_type::number:
        fields.give(*k, trimmedToken(value.raw_json_token()));
        break;
      case json::json_type::null:
        break;
      default:
        fields.giveNonText(*k);
    }
  }
}

}  // namespace

OmmText readOmmJson(std::string& bytes, const SetSink& take) {
  OmmText result;
  result.take = take;
  const auto start = static_cast<std::size_t>(withoutMark(bytes).data() - bytes.data());
  if (bytes.capacity() < bytes.size() + simdjson::SIMDJSON_PADDING)
    bytes.reserve(bytes.size() + simdjson::SIMDJSON_PADDING);
  const simdjson::padded_string_view view(bytes.data() + start, bytes.size() - start,
                                          bytes.capacity() - start);
  LineCounter lines(bytes.data() + start);
  json::parser parser;
  int number = 0;
  const char* position = bytes.data() + start;
  try {
    json::document document = parser.iterate(view);
    const auto readOne = [&](json::value element) {
      ++number;
      position = element.current_location().value();
      const int line = lines.lineOf(position);
      const std::string record = "object " + std::to_string(number);
      if (element.type().value() != json::json_type::object) {
        result.warnings.push_back({line, record + ": not an object of OMM keys", -1});
        return;
      }
      OmmFields fields;
      readObject(element.get_object().value(), fields);
      addRecord(result, fields, line, record);
    };
    if (document.type().value() == json::json_type::object) {
      ++number;
      OmmFields fields;
      readObject(document.get_object().value(), fields);
      addRecord(result, fields, 1, "object 1");
    } else {
      for (auto element : document.get_array()) readOne(element.value());
    }
  } catch (const simdjson::simdjson_error& error) {
    result.warnings.push_back({lines.lineOf(position),
                               "the JSON breaks off after object " + std::to_string(number - 1) +
                                   " (" + error.what() + "): object " + std::to_string(number) +
                                   " and the rest of the file not read",
                               -1});
  }
  return result;
}

}  // namespace korvel::elements_io
