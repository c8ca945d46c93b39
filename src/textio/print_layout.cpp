/*
 * Print items, tabs and records go through emit, which sends the bytes to the console screen or
 * the output file and drops them when the sink has neither. Positions come from sinkColumn, so the
 * same tab code serves both kinds of sink. The wrap test in printItem applies to the console;
 * writeRaw and writeRecord go straight to emit and skip it.
 */
#include "textio/print_layout.h"

#include "textio/number_text.h"
#include "textio/pc.h"

namespace korvel {

namespace {

void emit(const TextSink& sink, std::string_view text) {
  if (sink.console)
    writeText(sink.console->screen, text);
  else if (sink.file)
    writeBytes(*sink.file, text);
}

}  // namespace

int sinkColumn(const TextSink& sink) {
  if (sink.console) return sink.console->screen.column;
  if (sink.file) return sink.file->column;
  return 1;
}

void printItem(TextSink sink, std::string_view text) {
  if (sink.console) {
    Screen& s = sink.console->screen;
    // Column 78 leaves 3 cells; column 81 leaves 0, so there even one character starts a new line,
    // while an empty text stays put.
    const int left = Screen::COLUMNS - s.column + 1;
    if (s.column != 1 && text.size() > static_cast<std::size_t>(left < 0 ? 0 : left)) lineEnd(s);
  }
  emit(sink, text);
}

void printNumber(TextSink sink, Number n) {
  std::string text = numberText(n.value, n.kind);
  text.push_back(' ');
  printItem(sink, text);
}

void tabTo(TextSink sink, int n) {
  if (n < 1) n = 1;
  // Console tabs wrap round the row width: 100 becomes 99 % 80 + 1 = 20.
  if (sink.console) n = (n - 1) % Screen::COLUMNS + 1;
  if (sinkColumn(sink) > n) endLine(sink);
  const int count = n - sinkColumn(sink);
  if (count > 0) emit(sink, std::string(static_cast<std::size_t>(count), ' '));
}

void endLine(TextSink sink) {
  if (sink.console)
    lineEnd(sink.console->screen);
  else if (sink.file) {
    writeBytes(*sink.file, "\r\n");
    // tabTo counts its blanks from this column, so it must restart with the line.
    sink.file->column = 1;
  }
}

void printLine(TextSink sink, std::string_view text) {
  printItem(sink, text);
  endLine(sink);
}

void writeRaw(TextSink sink, std::string_view text) { emit(sink, text); }

std::string recordText(std::initializer_list<RecordItem> items) {
  std::string line;
  bool first = true;
  for (const RecordItem& item : items) {
    if (!first) line.push_back(',');
    first = false;
    if (const auto* text = std::get_if<std::string>(&item)) {
      line.push_back('"');
      line += *text;
      line.push_back('"');
    } else {
      const Number& n = std::get<Number>(item);
      const std::string t = numberText(n.value, n.kind);
      // A leading blank sign is skipped and a minus kept: " 12" is written as 12, "-12" as it is.
      line.append(t, t[0] == ' ' ? 1 : 0);
    }
  }
  return line;
}

void writeRecord(TextSink sink, std::initializer_list<RecordItem> items) {
  emit(sink, recordText(items));
  endLine(sink);
}

}  // namespace korvel
