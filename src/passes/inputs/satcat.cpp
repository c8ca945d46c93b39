/*
 * Turns catalogue CSV text into a map from catalogue number to radar cross-section. A file is
 * loaded whole and handed to the parser, which cuts the text at newlines, splits each line into
 * fields, finds its two columns by name in the first line that is not blank, and checks the rows
 * below it. The first bad row ends the parse with an error, but rows stored before it stay in the
 * map, so a caller must look at the error before using the sizes.
 */
#include "passes/inputs/satcat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// Changes only ASCII a to z, so the header match does not depend on the locale.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string trimmed(std::string_view text) {
  const std::size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  const std::size_t b = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(a, b - a + 1));
}

}  // namespace

// Starts with one empty field and adds one per comma outside quotes, so "a,,b" gives three fields
// and an empty line gives one. With a quote left open the fields gathered so far still come back,
// so the caller must test `complete` first.
std::vector<std::string> csvFields(std::string_view line, bool& complete) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        // Steps over the second quote of a pair, which would otherwise close the field: "a""b" in
        // quotes reads as a"b.
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r' && c != '\n') {
      fields.back() += c;
    }
  }
  complete = !quoted;
  return fields;
}

SatelliteSizes parseSatelliteCatalogue(std::string_view text, const std::string& path) {
  SatelliteSizes sizes;
  const std::string name = printable(path);
  std::size_t lineNumber = 0, idColumn = 0, rcsColumn = 0;
  bool haveHeader = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank lines are counted too, so the number in an error is the line's place in the file.
    ++lineNumber;
    if (trimmed(line).empty()) continue;
    bool complete = true;
    const std::vector<std::string> fields = csvFields(line, complete);
    if (!complete) {
      sizes.error = name + ":" + std::to_string(lineNumber) + ": a quoted field is not closed";
      return sizes;
    }
    if (!haveHeader) {
      bool id = false, rcs = false;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string h = upper(trimmed(fields[i]));
        if (h == "NORAD_CAT_ID") idColumn = i, id = true;
        if (h == "RCS") rcsColumn = i, rcs = true;
      }
      if (!id || !rcs) {
        sizes.error = name + ":" + std::to_string(lineNumber) +
                      ": the header has no NORAD_CAT_ID or no RCS column";
        return sizes;
      }
      haveHeader = true;
      continue;
    }
    // A row shorter than the header gives an empty field instead of reading past the end.
    const auto field = [&](std::size_t i) { return i < fields.size() ? trimmed(fields[i]) : ""; };
    const std::string id = field(idColumn), rcs = field(rcsColumn);
    const std::optional<double> number = decimalNumber(id);
    // The limit of 1e9 keeps the later cast to long in range, even where long has 32 bits; the
    // floor test refuses 25544.5.
    if (!number || *number < 0 || *number != std::floor(*number) || *number > 1e9) {
      sizes.error = name + ":" + std::to_string(lineNumber) + ": NORAD_CAT_ID '" + printable(id) +
                    "' is not a catalogue number";
      return sizes;
    }
    if (rcs.empty()) continue;  // size not known
    const std::optional<double> sigma = decimalNumber(rcs);
    // Written as !(x >= 0) so that a NaN is refused as well.
    if (!sigma || !(*sigma >= 0) || *sigma > 1e9) {
      sizes.error = name + ":" + std::to_string(lineNumber) + ": RCS '" + printable(rcs) +
                    "' is not a size in square metres";
      return sizes;
    }
    // A size of 0 is left out, so a lookup finds nothing, just as for an empty RCS. Of several
    // rows with a positive size for one number the last wins.
    if (*sigma > 0) sizes.crossSection[static_cast<long>(*number)] = *sigma;
  }
  if (!haveHeader) sizes.error = name + ": no header line with NORAD_CAT_ID and RCS";
  return sizes;
}

SatelliteSizes readSatelliteCatalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SatelliteSizes s;
    s.error = printable(path) + ": cannot be read: " + std::strerror(errno);
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseSatelliteCatalogue(text.str(), path);
}

}  // namespace korvel::passes
