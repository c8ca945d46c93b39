// What the three kinds of rows (crossings, windows, track) share in every
// format: the table's title window and column lines, the CSV line, the JSON
// array with its separators, and the text before and after the rows. A kind
// of row gives only its header, its columns and its values.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "passes/output/output_formats.h"

namespace korvel::passes {

// A right-aligned numeric column of a table: its two heading lines and
// width, and whether a listener needs it first (a table fitted to a
// terminal drops the others, from the right).
struct NumberColumn {
  std::string_view heading;
  std::string_view unit;
  std::size_t width;
  bool needed = false;
};

// The columns of a table: the left-aligned times (the first always shown),
// then the catalogue number, the name and the numbers.
struct TableColumns {
  std::span<const std::size_t> timeWidths;
  std::span<const NumberColumn> numbers;
  std::span<const std::string_view> timeNames = {};  // for the note on dropped columns
};

// Which columns a table shows: all of them, or for a table fitted to a
// terminal, the needed ones and as many others from the left as fit.
struct ShownColumns {
  std::vector<bool> times, numbers;
  bool catalog = true;
  std::vector<std::string> dropped;  // the headings left out, left to right
};
ShownColumns shownColumns(const OutputStream& stream, const TableColumns& columns);

// One line of a table, its trailing blanks cut.
std::string tableLine(const OutputStream& stream, const TableColumns& columns,
                      const std::vector<std::string>& times, std::string_view catalog,
                      std::string_view name, const std::vector<std::string>& numbers);
// The title line (ending in a newline), the searched interval, a blank line
// and the two heading lines of the columns, the times headed `timeHeadings`.
std::string tableHeaderText(const OutputStream& stream, const TableColumns& columns,
                            const std::string& title, const std::vector<std::string>& timeHeadings);
// "216.980030": a frequency in MHz to the hertz.
std::string megahertzText(long long hertz);

// Quotes a text field for CSV or for JSON.
using QuoteText = std::string (*)(std::string_view);

// What a kind of row has of its own.
template <class Row>
struct RowFormat {
  std::string_view csvHeader;  // ends in a newline; its names are the JSON keys
  std::string_view noRows;     // the table's last line when it has no rows
  std::string (*tableHeader)(const OutputStream&);
  std::string (*tableRow)(const OutputStream&, const Row&);
  // The values in the order of the CSV header, text fields quoted.
  std::vector<std::string> (*values)(const OutputStream&, const Row&, QuoteText);
};

std::string csvLine(const std::vector<std::string>& values);
// The JSON object of a row numbered `index` (from 0), with the separator
// before it; an empty value (one that does not apply) is null.
std::string jsonElement(std::string_view csvHeader, const std::vector<std::string>& values,
                        std::size_t index);
std::string frameBeginText(const OutputStream& stream, std::string_view csvHeader,
                           std::string (*tableHeader)(const OutputStream&));
std::string frameEndText(const OutputStream& stream, std::size_t rows, std::string_view noRows);

template <class Row>
std::string frameBeginText(const OutputStream& stream, const RowFormat<Row>& format) {
  return frameBeginText(stream, format.csvHeader, format.tableHeader);
}

template <class Row>
std::string frameRowText(const OutputStream& stream, const RowFormat<Row>& format, const Row& row,
                         std::size_t index) {
  switch (stream.format) {
    case OutputFormat::Table:
      return format.tableRow(stream, row);
    case OutputFormat::Csv:
      return csvLine(format.values(stream, row, csvField));
    case OutputFormat::Json:
      return jsonElement(format.csvHeader, format.values(stream, row, jsonString), index);
  }
  return {};
}

template <class Row>
std::string frameEndText(const OutputStream& stream, const RowFormat<Row>& format,
                         std::size_t rows) {
  return frameEndText(stream, rows, format.noRows);
}

}  // namespace korvel::passes
