// OMM in the CCSDS NDM/XML form: an "ndm" root holding "omm" messages, or
// one bare "omm"; each "segment" is one record, its keys the elements of
// its metadata, meanElements and tleParameters. Read with pugixml, in place
// over the file's bytes.
#include <pugixml.hpp>

#include "elements_io/text_lines.h"

namespace korvel::elements_io {
namespace {

// A name without its namespace prefix ("ndm:omm" is "omm").
std::string_view localName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The keys under `node`, at any depth.
void gather(const pugi::xml_node& node, OmmFields& fields) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (child.first_child().type() == pugi::node_element) {
      gather(child, fields);
    } else if (const std::optional<OmmKey> k = ommKeyOf(localName(child))) {
      fields.give(*k, child.child_value());
    }
  }
}

struct Reader {
  OmmText& result;
  LineCounter lines;
  const char* base;
  int segments = 0;

  int lineOf(const pugi::xml_node& node) {
    return lines.lineOf(base + std::max<std::ptrdiff_t>(node.offset_debug(), 0));
  }

  void readOmm(const pugi::xml_node& omm) {
    for (pugi::xml_node body : omm.children()) {
      if (localName(body) != "body") continue;
      for (pugi::xml_node segment : body.children()) {
        if (localName(segment) != "segment") continue;
        OmmFields fields;
        gather(segment, fields);
        addRecord(result, fields, lineOf(segment), "segment " + std::to_string(++segments));
      }
    }
  }
};

}  // namespace

OmmText readOmmXml(std::string& bytes) {
  OmmText result;
  pugi::xml_document document;
  const unsigned options = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_embed_pcdata;
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
  Reader reader{result, LineCounter(bytes.data()), bytes.data()};
  if (!parsed) {
    result.warnings.push_back(
        {reader.lines.lineOf(bytes.data() + std::max<std::ptrdiff_t>(parsed.offset, 0)),
         std::string("the XML is broken here (") + parsed.description() +
             "): no record of the file read",
         -1});
    return result;
  }
  const pugi::xml_node root = document.document_element();
  if (localName(root) == "omm") {
    reader.readOmm(root);
  } else if (localName(root) == "ndm") {
    for (pugi::xml_node omm : root.children())
      if (localName(omm) == "omm") reader.readOmm(omm);
  }
  if (reader.segments == 0)
    result.warnings.push_back(
        {reader.lineOf(root),
         "the XML holds no OMM segment (its root is <" + std::string(root.name()) + ">)", -1});
  return result;
}

}  // namespace korvel::elements_io
