// How numbers become text, how print items are laid out on the console and
// in files, how numbers and answers are read back. Screen, files and plot
// depend on these rules character for character.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

// The sign character (" " or "-") followed by the digits: 7 significant
// digits for a Single, 16 for a Double, plain or exponent form.
std::string numberText(Double value, NumberKind kind);
inline std::string numberText(Number n) { return numberText(n.value, n.kind); }
inline std::string numberText(Single v) { return numberText(v, NumberKind::Single); }

// Where print items go: the console or an output file.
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

// The fixed-width field "##" or "####.####" of a value.
std::string usingField(Double value, NumberKind kind, std::string_view pattern);

// The number in a text; 0 when it has no digits.
Double parseNumber(std::string_view text);

// Prompt text, "? ", one edited line from the keyboard, taken as one answer
// ("Redo from start" and the prompt again when more than one item).
std::string promptLine(Pc& pc, std::string_view prompt);
// The edited line of the console, without the item rules (at most 255).
std::string editLine(Pc& pc);

// String helpers; positions count from 1. The error cases end the program
// with "Illegal function call".
std::string capitalise(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
std::string blanks(int n);
std::string left(std::string_view s, int n);
std::string right(std::string_view s, int n);
std::string middle(std::string_view s, int start, int length = 32767);
int find(std::string_view s, std::string_view t);
int compare(std::string_view a, std::string_view b);  // <0, 0, >0

}  // namespace korvel
