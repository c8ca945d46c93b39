// OMM in the CCSDS NDM/XML form: an "ndm" root holding "omm" messages, or
// one bare "omm"; each "segment" is one record, its keys the elements of
// its metadata, meanElements and tleParameters. The segments are found by
// a scan of the tags (comments and CDATA skipped) and each is parsed on
// its own with pugixml, in place (the bytes are changed), so that the memory is one segment's, not
// a tree of the whole file, and a segment that is broken or cut off costs only itself.
#include <cstring>
#include <pugixml.hpp>

#include "elements_io/text_lines.h"

namespace korvel::elements_io {
namespace {

std::string_view withoutPrefix(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The keys under `node`, at any depth.
void gather(const pugi::xml_node& node, OmmFields& fields) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (child.first_child().type() == pugi::node_element) {
      gather(child, fields);
    } else if (const std::optional<OmmKey> k = ommKeyOf(withoutPrefix(child.name()))) {
      fields.give(*k, child.child_value());
    }
  }
}

// The tags of a text, one after the other.
struct TagScanner {
  std::string_view text;
  std::size_t at = 0;

  struct Tag {
    std::size_t start = 0, end = 0;  // "<" and just after ">"
    std::string_view name;           // without its prefix
    bool closing = false;
  };

  std::optional<Tag> next() {
    while (true) {
      const std::size_t open = text.find('<', at);
      if (open == std::string_view::npos) return std::nullopt;
      const std::string_view rest = text.substr(open);
      const auto skipTo = [&](std::string_view end) {
        const std::size_t found = text.find(end, open);
        at = found == std::string_view::npos ? text.size() : found + end.size();
      };
      if (rest.substr(0, 4) == "<!--") {
        skipTo("-->");
      } else if (rest.substr(0, 9) == "<![CDATA[") {
        skipTo("]]>");
      } else if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
        skipTo(">");
      } else {
        Tag tag;
        tag.start = open;
        tag.closing = rest.size() > 1 && rest[1] == '/';
        std::size_t n = tag.closing ? 2 : 1;
        const std::size_t nameStart = n;
        while (n < rest.size() && !std::strchr(" \t\r\n/>", rest[n])) ++n;
        tag.name = withoutPrefix(rest.substr(nameStart, n - nameStart));
        const std::size_t close = text.find('>', open);
        tag.end = close == std::string_view::npos ? text.size() : close + 1;
        at = tag.end;
        return tag;
      }
    }
  }
};

}  // namespace

OmmText readOmmXml(std::string& bytes, const SetSink& take) {
  OmmText result;
  result.take = take;
  const std::string_view text = bytes;
  LineCounter lines(text.data());
  TagScanner scanner{text};
  pugi::xml_document document;
  const unsigned options = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_embed_pcdata;
  int segments = 0;
  while (const std::optional<TagScanner::Tag> tag = scanner.next()) {
    if (tag->closing || tag->name != "segment") continue;
    const int line = lines.lineOf(text.data() + tag->start);
    const std::string record = "segment " + std::to_string(++segments);
    std::optional<TagScanner::Tag> end;
    while ((end = scanner.next()) && !(end->closing && end->name == "segment")) {
    }
    if (!end) {
      result.warnings.push_back({line, record + ": the file ends inside it", -1});
      break;
    }
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        bytes.data() + tag->start, end->end - tag->start, options, pugi::encoding_utf8);
    if (!parsed) {
      const std::size_t where =
          tag->start + static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0));
      LineCounter inside(text.data() + tag->start);
      inside.line = line;
      result.warnings.push_back({inside.lineOf(text.data() + where),
                                 record + ": not well-formed XML (" + parsed.description() + ")",
                                 -1});
      continue;
    }
    OmmFields fields;
    gather(document.document_element(), fields);
    addRecord(result, fields, line, record);
  }
  if (segments == 0) result.warnings.push_back({1, "the XML holds no OMM segment", -1});
  return result;
}

}  // namespace korvel::elements_io
