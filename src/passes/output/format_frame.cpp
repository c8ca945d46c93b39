/*
 * Lays out rows as table lines, CSV lines or JSON objects, with the text that goes before and
 * after them. For a table, shownColumns decides from the stream and the column widths alone which
 * columns fit, and both the headings and the rows are built by tableLine, which asks it each time,
 * so they line up. In JSON each object brings the separator before it, so rows can be written one
 * by one without knowing which is the last.
 */
#include "passes/output/format_frame.h"

#include "text/decimal_text.h"

namespace korvel::passes {

namespace {

constexpr std::string_view GAP = "  ";
// The first time column of a fitted table: "23:59:59.9 +0530".
constexpr std::size_t SHORT_TIME_WIDTH = 16;

// The width sum and the printed line both take their widths from here; if they differed, a fitted
// table would overrun or drop columns needlessly.
std::size_t timeWidth(const OutputStream& s, const TableColumns& columns, std::size_t i) {
  return i == 0 && s.width > 0 ? SHORT_TIME_WIDTH : columns.timeWidths[i];
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  // Gives "A", "A and B" or "A, B and C".
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// A text broken at blanks into lines of at most `width` characters.
std::string wrapped(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t blank = text.find(' ', from);
    if (blank == std::string::npos) blank = text.size();
    const std::string word = text.substr(from, blank - from);
    // The 1 is the blank that would join the word to the line: at width 10, "one two" and "three"
    // would need 13, so "three" starts a new line. A word longer than the width is not cut and
    // stands on a line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = blank + 1;
  }
  return out + line + "\n";
}

}  // namespace

ShownColumns shownColumns(const OutputStream& s, const TableColumns& columns) {
  ShownColumns shown;
  shown.times.assign(columns.timeWidths.size(), true);
  shown.numbers.assign(columns.numbers.size(), true);
  // A width of 0 means the table is not fitted to a terminal.
  if (s.width == 0) return shown;
  std::size_t width = 0;
  for (std::size_t i = 0; i < columns.timeWidths.size(); ++i)
    width += timeWidth(s, columns, i) + GAP.size();
  // The sum has to mirror tableLine: each time is followed by a gap, then come the catalogue
  // number, a gap and the name, and each number has a gap before it.
  width += s.catalogWidth + GAP.size() + s.nameWidth;
  for (const NumberColumn& c : columns.numbers) width += GAP.size() + c.width;
  // From the right: the numbers a listener can spare, the catalogue number,
  // the later times.
  for (std::size_t i = columns.numbers.size(); i-- > 0 && width > s.width;) {
    if (columns.numbers[i].needed) continue;
    shown.numbers[i] = false;
    width -= GAP.size() + columns.numbers[i].width;
  }
  if (width > s.width) {
    shown.catalog = false;
    width -= GAP.size() + s.catalogWidth;
  }
  // The test before the decrement ends the loop at index 1, so the first time is never dropped.
  // That time, the name and the needed numbers remain even if the line is still too wide.
  for (std::size_t i = columns.timeWidths.size(); i-- > 1 && width > s.width;) {
    shown.times[i] = false;
    width -= GAP.size() + columns.timeWidths[i];
  }
  // The names are gathered in a second pass because the columns were dropped from the right and
  // the note reads from the left. A time without an entry in timeNames is left out of the note.
  for (std::size_t i = 1; i < shown.times.size(); ++i)
    if (!shown.times[i] && i < columns.timeNames.size())
      shown.dropped.emplace_back(columns.timeNames[i]);
  if (!shown.catalog) shown.dropped.emplace_back("Catalog");
  for (std::size_t i = 0; i < shown.numbers.size(); ++i) {
    if (shown.numbers[i]) continue;
    const NumberColumn& c = columns.numbers[i];
    // "Doppler start", but "Tx km" and "Signal" alone.
    const bool unitNames = c.heading == "Doppler" && c.unit != "Hz";
    shown.dropped.push_back(std::string(c.heading) + (unitNames ? " " + std::string(c.unit) : ""));
  }
  return shown;
}

std::string tableLine(const OutputStream& s, const TableColumns& columns,
                      const std::vector<std::string>& times, std::string_view catalog,
                      std::string_view name, const std::vector<std::string>& numbers) {
  // `times` needs an entry for each time column, hidden ones included, and `numbers` may have no
  // more entries than there are number columns, since both are matched to the columns by index.
  const ShownColumns shown = shownColumns(s, columns);
  std::string line;
  for (std::size_t i = 0; i < columns.timeWidths.size(); ++i) {
    if (!shown.times[i]) continue;
    if (i > 0) line += GAP;
    line += padded(times[i], timeWidth(s, columns, i), false);
  }
  if (shown.catalog) {
    line += GAP;
    line += padded(catalog, s.catalogWidth, true);
  }
  line += GAP;
  line += padded(name, s.nameWidth, false);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (!shown.numbers[i]) continue;
    line += GAP;
    line += padded(numbers[i], columns.numbers[i].width, true);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

std::string tableHeaderText(const OutputStream& s, const TableColumns& columns,
                            const std::string& title,
                            const std::vector<std::string>& timeHeadings) {
  // The blanks that can end a time are cut below; the loop stops at the latest at the word "from",
  // so the text never runs empty.
  std::string window = "from " + tableTimeText(s.title.start, s.clock) + " to " +
                       tableTimeText(s.title.end, s.clock);
  while (window.back() == ' ') window.pop_back();
  // A fitted table's title breaks to the terminal's width.
  std::string text =
      (s.width > 0 ? wrapped(title.substr(0, title.size() - 1), s.width) : title) + window + "\n";
  const ShownColumns shown = shownColumns(s, columns);
  if (!shown.dropped.empty())
    text += wrapped(
        "Left out to fit the terminal: " + joined(shown.dropped) + " (--wide shows all)", s.width);
  text += "\n";
  std::vector<std::string> headings, units;
  for (const NumberColumn& c : columns.numbers) {
    headings.emplace_back(c.heading);
    units.emplace_back(c.unit);
  }
  // Blank times keep the units under their headings, as tableLine reads one for each time column.
  const std::vector<std::string> noTimes(timeHeadings.size());
  text += tableLine(s, columns, timeHeadings, "Catalog", "Name", headings);
  text += tableLine(s, columns, noTimes, "", "", units);
  return text;
}

std::string megahertzText(long long hertz) {
  std::string text;
  // Six decimals of a megahertz are whole hertz: 143050000 gives "143.050000".
  appendFixed(text, static_cast<double>(hertz) / 1e6, 6);
  return text;
}

std::string csvLine(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& v : values) line += (line.empty() ? "" : ",") + v;
  return line + "\n";
}

std::string jsonElement(std::string_view csvHeader, const std::vector<std::string>& values,
                        std::size_t index) {
  // The header's closing newline is taken off, or it would end up inside the last key.
  std::string_view keys = csvHeader.substr(0, csvHeader.size() - 1);
  std::string object = index == 0 ? "\n{" : ",\n{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Each turn takes one key off the front, so values pair with the header's names by order. The
    // last key has no comma after it, and then the whole remainder is the key and nothing is left.
    const std::size_t comma = keys.find(',');
    object += (i == 0 ? "\"" : ",\"") + std::string(keys.substr(0, comma)) +
              "\":" + (values[i].empty() ? "null" : values[i]);
    keys.remove_prefix(comma == std::string_view::npos ? keys.size() : comma + 1);
  }
  return object + "}";
}

std::string frameBeginText(const OutputStream& s, std::string_view csvHeader,
                           std::string (*tableHeader)(const OutputStream&)) {
  switch (s.format) {
    case OutputFormat::Table:
      return tableHeader(s);
    case OutputFormat::Csv:
      return std::string(csvHeader);
    case OutputFormat::Json:
      return "[";
  }
  return {};
}

std::string frameEndText(const OutputStream& s, std::size_t rows, std::string_view noRows) {
  switch (s.format) {
    case OutputFormat::Table:
      return rows == 0 ? std::string(noRows) : "";
    case OutputFormat::Csv:
      return "";
    case OutputFormat::Json:
      // The opening bracket has no newline of its own, so an empty array reads "[]", while after
      // rows the closing bracket goes on a new line.
      return rows == 0 ? "]\n" : "\n]\n";
  }
  return {};
}

}  // namespace korvel::passes
