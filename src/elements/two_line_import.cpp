// The NASA two-line element import: refreshes the orbital elements of the
// slots whose catalogue numbers a two-line file holds, then offers to save.
#include "elements/two_line_import.h"

#include <algorithm>
#include <limits>
#include <string>

#include "elements/element_file.h"
#include "elements/field_text.h"
#include "elements/two_line_check.h"
#include "elements_io/element_text.h"
#include "elements_io/two_line_writer.h"
#include "sgp4/catalog_number.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/prompt.h"
#include "textio/screen.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

constexpr std::string_view FILE_PROMPT = "Enter name of NASA 2-line-element.TXT file to search";
constexpr std::string_view DEFAULT_FILE = "AMATEUR.TXT";
// Lines read between two looks for a typed Ctrl-C.
constexpr long LINES_BETWEEN_BREAK_CHECKS = 1024;
// Bytes looked at to tell the file's form.
constexpr std::size_t FORM_BYTES = 65536;

// The field of `line` in columns first..first+width-1 (what exists of them).
std::string columns(std::string_view line, int first, int width) {
  return middle(line, first, width);
}

void takeLineOne(ElementSet& set, std::string_view line) {
  set.epochYear = fields::yearOfDigits(columns(line, 19, 2));
  set.epochDay = parseNumber(columns(line, 21, 12));
  set.decayRate = parseNumber(columns(line, 34, 10));
}

void takeLineTwo(ElementSet& set, std::string_view line) {
  set.inclination = fields::toSingle(parseNumber(columns(line, 9, 8)));
  set.rightAscension = fields::toSingle(parseNumber(columns(line, 18, 8)));
  // The eccentricity's decimal point is assumed in front of its digits.
  std::string eccentricity = ".";
  eccentricity += columns(line, 27, 7);
  set.eccentricity = fields::toSingle(parseNumber(eccentricity));
  set.argumentOfPerigee = fields::toSingle(parseNumber(columns(line, 35, 8)));
  set.meanAnomaly = fields::toSingle(parseNumber(columns(line, 44, 8)));
  set.meanMotion = parseNumber(columns(line, 53, 11));
  set.epochRevolution = fields::toSingle(parseNumber(columns(line, 64, 5)));
}

// The file name of the prompt's answer.
std::string twoLineFileName(const std::string& answer) {
  if (answer.empty()) return std::string(DEFAULT_FILE);
  if (find(answer, ".") == 0) return answer + ".TXT";
  return answer;
}

}  // namespace

void scanTwoLineFile(Pc& pc, ElementTable& table, int searchLimit, const std::string& objectName,
                     InputFile& file) {
  const TextSink console = TextSink::of(pc);
  const int lastSlot = std::clamp(searchLimit, 1, LAST_SLOT);
  // What a three-line file puts before line 1: the satellite's name.
  std::string previousLine = objectName;
  // A line read as a line 2 that was none: it is scanned as any other line.
  std::string carried;
  bool haveCarried = false;
  long nextBreakCheck = file.lineNumber + LINES_BETWEEN_BREAK_CHECKS;
  while (haveCarried || !atEnd(file)) {
    if (file.lineNumber >= nextBreakCheck) {
      honourBreak(pc);
      nextBreakCheck = file.lineNumber + LINES_BETWEEN_BREAK_CHECKS;
    }
    const long lineNumber = haveCarried ? file.lineNumber : file.lineNumber + 1;
    const std::string line = haveCarried ? std::move(carried) : readLine(file);
    haveCarried = false;
    if (left(line, 1) == "1") {
      const std::string key = columns(line, 3, 5);
      for (int slot = 1; slot <= lastSlot && !key.empty(); ++slot) {
        ElementSet& set = table.slots[static_cast<std::size_t>(slot)];
        if (key != set.catalogNumber) continue;
        printLine(console, previousLine);
        printLine(console, line);
        const std::string lineTwo = readLine(file);
        std::string fault = twoLineSetFault(line, lineTwo);
        if (left(lineTwo, 1) == "2") {
          printLine(console, lineTwo);
        } else {
          carried = lineTwo;
          haveCarried = true;
        }
        if (fault.empty()) {
          takeLineOne(set, line);
          takeLineTwo(set, lineTwo);
        } else {
          // The slot keeps the elements it has.
          printLine(console, "Set at line " + std::to_string(lineNumber) + " not used: " + fault);
        }
        break;
      }
    }
    previousLine = trimRight(left(line, 10));
  }
}

void scanOmmFile(Pc& pc, ElementTable& table, int searchLimit, InputFile& file) {
  const TextSink console = TextSink::of(pc);
  const int lastSlot = std::clamp(searchLimit, 1, LAST_SLOT);
  std::string bytes = takeRemainingBytes(file);
  const elements_io::ElementForm form = elements_io::elementFormOf(bytes);
  const elements_io::OmmText text = elements_io::readOmmText(form, bytes);
  // The slot a catalogue number refreshes: the lowest that holds it.
  const auto slotOf = [&](long number) -> ElementSet* {
    for (int slot = 1; slot <= lastSlot && number >= 0; ++slot) {
      ElementSet& set = table.slots[static_cast<std::size_t>(slot)];
      if (sgp4::catalogNumberOf(set.catalogNumber) == number) return &set;
    }
    return nullptr;
  };
  // The records in file order: the sets used and the ones that cannot be,
  // of the slots' numbers (or of none that reads).
  std::size_t nextWarning = 0;
  const auto showWarningsBefore = [&](int line) {
    for (; nextWarning < text.warnings.size() && text.warnings[nextWarning].line <= line;
         ++nextWarning) {
      const elements_io::RecordWarning& w = text.warnings[nextWarning];
      if (w.catalogNumber < 0 || slotOf(w.catalogNumber))
        printLine(console, "Set at line " + std::to_string(w.line) + " not used: " + w.reason);
    }
  };
  for (std::size_t i = 0; i < text.sets.size(); ++i) {
    showWarningsBefore(text.lines[i]);
    const sgp4::TwoLineElements& record = text.sets[i];
    ElementSet* set = slotOf(record.catalogNumber);
    if (!set) continue;
    const std::optional<elements_io::TwoLines> lines = elements_io::twoLinesOf(record);
    if (!lines) {
      printLine(console, "Set at line " + std::to_string(text.lines[i]) +
                             " not used: its values do not fit a two-line set");
      continue;
    }
    // Shown and taken as the two-line set it would be.
    printLine(console, trimRight(left(record.name, 10)));
    printLine(console, lines->line1);
    printLine(console, lines->line2);
    takeLineOne(*set, lines->line1);
    takeLineTwo(*set, lines->line2);
  }
  showWarningsBefore(std::numeric_limits<int>::max());
}

void importTwoLineFile(Pc& pc, ElementTable& table, int searchLimit,
                       const std::string& objectName) {
  Screen& screen = pc.screen;
  const TextSink console = TextSink::of(pc);
  clearScreen(screen);
  locate(screen, 2, 5);
  endLine(console);
  endLine(console);
  const std::string name = twoLineFileName(promptLine(pc, FILE_PROMPT));

  InputFile file = openInput(name);
  clearScreen(screen);
  printItem(console, "Scanning the file ");
  printItem(console, name);
  printLine(console, " for these satellites...");
  const elements_io::ElementForm form = elements_io::elementFormOf(peekInput(file, FORM_BYTES));
  if (form == elements_io::ElementForm::TwoLine || form == elements_io::ElementForm::OwnFile)
    scanTwoLineFile(pc, table, searchLimit, objectName, file);
  else
    scanOmmFile(pc, table, searchLimit, file);

  askSaveElementFile(pc, table);
}

}  // namespace korvel
