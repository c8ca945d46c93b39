// How print items are laid out on the console and in files: print columns,
// the wrap of an item that does not fit, tabs, line ends and the quoted,
// comma-separated records.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// Where print items go: the console or an output file (neither: nowhere).
struct TextSink {
  Pc* console = nullptr;
  OutputFile* file = nullptr;
  static TextSink of(Pc& pc) { return {&pc, nullptr}; }
  static TextSink of(OutputFile& f) { return {nullptr, &f}; }
};

// Current print column of a sink (1-based; 81 on the console after column 80).
int sinkColumn(const TextSink& sink);
// Writes the text as one print item (a line end first on the console when
// it does not fit the columns left and the column is not 1).
void printItem(TextSink sink, std::string_view text);
// printItem of numberText followed by one blank.
void printNumber(TextSink sink, Number n);
inline void printNumber(TextSink sink, Single v) { printNumber(sink, single(v)); }
// Blanks up to column n (a line end first when the column is past n).
void tabTo(TextSink sink, int n);
// Console: cursor to column 1 of the next line. File: bytes 13 10.
void endLine(TextSink sink);
// printItem of the text, then endLine: one printed line.
void printLine(TextSink sink, std::string_view text);
// Writes text without the print-item wrap test (formatted fields).
void writeRaw(TextSink sink, std::string_view text);

// One item of a record: a text (quoted) or a number.
using RecordItem = std::variant<std::string, Number>;
// The quoted, comma-separated record line.
void writeRecord(TextSink sink, std::initializer_list<RecordItem> items);
std::string recordText(std::initializer_list<RecordItem> items);  // without line end

}  // namespace korvel
