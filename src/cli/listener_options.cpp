/*
 * Reads the options about the picture, the clock and the table's width, then settles what depends
 * on several options at once. takeListenerOption writes a value into the request, and into the
 * changes to save where the station file can keep it. finishListenerOptions must run after the
 * last option, since --format and --wide may come in either order.
 */
#include "cli/listener_options.h"

#include <cctype>

#include "text/printable_text.h"

namespace korvel::cli {

namespace {

bool endsWithPng(const std::string& name) {
  // At least one character must stand before the extension: x.png passes, .png alone does not.
  if (name.size() < 5) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

}  // namespace

bool takeListenerOption(const ParsedOption& o, passes::PassesRequest& r,
                        passes::StationChanges& given, ListenerOptions& seen, std::string& error) {
  if (o.name == "--plot") {
    if (o.value.empty()) {
      error = "--plot needs a file name";
    } else if (o.value != "-" && !endsWithPng(o.value)) {
      error = "--plot " + passes::inQuotes(o.value) +
              " does not end in .png (the picture is a PNG; '-' writes it to standard output)";
    } else {
      r.plotFile = o.value;
    }
  } else if (o.name == "--utc") {
    r.utc = true;
    // Noted twice: the request serves this run, `given` is what --save-station writes.
    given.utc = true;
  } else if (o.name == "--time-down") {
    r.timeDown = true;
    given.timeDown = true;
  } else if (o.name == "--wide") {
    seen.wide = true;
  } else {
    return false;
  }
  return true;
}

std::string finishListenerOptions(passes::PassesRequest& r, const ListenerOptions& seen,
                                  std::size_t terminalWidth, bool outputIsTerminal) {
  // tableWidth stays untouched for CSV and JSON, with --wide, and when the width is 0.
  if (r.format == passes::OutputFormat::Table && terminalWidth > 0 && !seen.wide)
    r.tableWidth = terminalWidth;
  if (r.plotFile == "-" && outputIsTerminal)
    return "--plot - writes the picture to standard output, which is a terminal";
  return {};
}

}  // namespace korvel::cli
