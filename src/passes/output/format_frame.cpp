#include "passes/output/format_frame.h"

#include <cstdio>

namespace korvel::passes {

namespace {

constexpr std::string_view GAP = "  ";

}  // namespace

std::string tableLine(const OutputStream& s, const TableColumns& columns,
                      const std::vector<std::string>& times, std::string_view catalog,
                      std::string_view name, const std::vector<std::string>& numbers) {
  std::string line;
  for (std::size_t i = 0; i < columns.timeWidths.size(); ++i) {
    if (i > 0) line += GAP;
    line += padded(times[i], columns.timeWidths[i], false);
  }
  line += GAP;
  line += padded(catalog, s.catalogWidth, true);
  line += GAP;
  line += padded(name, s.nameWidth, false);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    line += GAP;
    line += padded(numbers[i], columns.numbers[i].width, true);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

std::string tableHeaderText(const OutputStream& s, const TableColumns& columns,
                            const std::string& title,
                            const std::vector<std::string>& timeHeadings) {
  std::string window =
      "from " + tableTimeText(s.title.start, s.zone) + " to " + tableTimeText(s.title.end, s.zone);
  while (window.back() == ' ') window.pop_back();
  std::string text = title + window + "\n\n";
  std::vector<std::string> headings, units;
  for (const NumberColumn& c : columns.numbers) {
    headings.emplace_back(c.heading);
    units.emplace_back(c.unit);
  }
  const std::vector<std::string> noTimes(timeHeadings.size());
  text += tableLine(s, columns, timeHeadings, "Catalog", "Name", headings);
  text += tableLine(s, columns, noTimes, "", "", units);
  return text;
}

std::string megahertzText(long long hertz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(hertz) / 1e6);
  return text;
}

std::string csvLine(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& v : values) line += (line.empty() ? "" : ",") + v;
  return line + "\n";
}

std::string jsonElement(std::string_view csvHeader, const std::vector<std::string>& values,
                        std::size_t index) {
  std::string_view keys = csvHeader.substr(0, csvHeader.size() - 1);
  std::string object = index == 0 ? "\n{" : ",\n{";
  for (std::size_t i = 0; i < values.size(); ++i) {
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
      return rows == 0 ? "]\n" : "\n]\n";
  }
  return {};
}

}  // namespace korvel::passes
