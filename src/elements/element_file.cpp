// KORVEL.ORB, the element file: labelled thirteen-line records, read once at
// the first computation and written back on request after an import.
#include "elements/element_file.h"

#include <string>

#include "elements/field_text.h"
#include "sgp4/catalog_number.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/prompt.h"
#include "textio/run_time_error.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

constexpr std::string_view ELEMENT_FILE = "KORVEL.ORB";
constexpr std::string_view SAVE_QUESTION = "Save these new KEPS to KORVEL.ORB (Y/N) [Y]";
constexpr int MAX_RECORDS = LAST_SLOT;
// Lines read between two looks for a typed Ctrl-C.
constexpr long LINES_BETWEEN_BREAK_CHECKS = 1024;

// One record into `set`; the "Satellite:" line has been read.
void readRecord(InputFile& file, const std::string& satelliteLine, ElementSet& set) {
  const std::string name = trimRight(trimLeft(fields::afterColon(satelliteLine, 16)));
  set.name = left(name + blanks(5), 5);

  set.catalogNumber = trimLeft(fields::afterColon(readLine(file), 6));

  const std::string epoch = trimLeft(fields::afterColon(readLine(file)));
  set.epochYear = fields::yearOfDigits(left(epoch, 2));
  set.epochDay = parseNumber(middle(epoch, 3));

  set.elementSetNumber = trimLeft(fields::afterColon(readLine(file)));

  set.inclination = fields::toSingle(readLabelValue(file));
  set.rightAscension = fields::toSingle(readLabelValue(file));
  set.eccentricity = fields::toSingle(readLabelValue(file));
  set.argumentOfPerigee = fields::toSingle(readLabelValue(file));
  set.meanAnomaly = fields::toSingle(readLabelValue(file));
  set.meanMotion = readLabelValue(file);
  set.decayRate = readLabelValue(file);
  set.epochRevolution = fields::toSingle(readLabelValue(file));

  readLine(file);  // the checksum, never used
}

// One line of a record: its text and the line end.
void addLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

// A label and a value in print form: the number's text and one blank.
void addValueLine(std::string& text, std::string_view label, Number value) {
  addLine(text, std::string(label) + numberText(value) + " ");
}

// The catalogue field holds five characters: a number above 99999 goes in
// as Alpha-5 ("B5544" for 115544), which the two-line import matches.
std::string storedCatalog(const std::string& catalog) {
  if (catalog.size() <= 5) return catalog;
  const std::optional<long> number = sgp4::catalogNumberOf(catalog);
  const std::string five = number ? sgp4::fiveCharacterCatalog(*number) : std::string();
  return five.empty() ? catalog : five;
}

void addRecord(std::string& text, const ElementSet& set) {
  addLine(text, "Satellite:       " + left(set.name + blanks(5), 5));
  addLine(text, "Catalog number:  " + storedCatalog(set.catalogNumber));
  const std::string year = right(numberText(set.epochYear), 2);
  addLine(text,
          "Epoch time:      " + year + middle(numberText(set.epochDay, NumberKind::Double), 2));
  addLine(text, "Element set:     " + set.elementSetNumber);
  addValueLine(text, "Inclination:    ", single(set.inclination));
  addValueLine(text, "RA of node:     ", single(set.rightAscension));
  addValueLine(text, "Eccentricity:   ", single(set.eccentricity));
  addValueLine(text, "Arg of Perigee: ", single(set.argumentOfPerigee));
  addValueLine(text, "Mean Anomaly:   ", single(set.meanAnomaly));
  addValueLine(text, "Mean Motion:    ", dbl(set.meanMotion));
  addValueLine(text, "Decay Rate:     ", dbl(set.decayRate));
  addValueLine(text, "Epoch Rev:      ", single(set.epochRevolution));
  addLine(text, "Checksum:        0");
  addLine(text, "");
}

// The reader: every line that is not empty is shown on `echo`; with `pc`, a
// typed Ctrl-C is honoured now and then.
void readRecords(InputFile& file, ElementTable& table, TextSink echo, Pc* pc) {
  int loaded = 0;
  long nextBreakCheck = file.lineNumber + LINES_BETWEEN_BREAK_CHECKS;
  while (!atEnd(file) && loaded != MAX_RECORDS) {
    if (pc && file.lineNumber >= nextBreakCheck) {
      honourBreak(*pc);
      nextBreakCheck = file.lineNumber + LINES_BETWEEN_BREAK_CHECKS;
    }
    const std::string line = readLine(file);
    if (!line.empty()) {
      printLine(echo, line);
    }
    if (capitalise(left(line, 10)) != "SATELLITE:") continue;
    readRecord(file, line, table.slots[static_cast<std::size_t>(loaded + 1)]);
    ++loaded;
  }
  table.count = loaded;
}

}  // namespace

Double readLabelValue(InputFile& file) { return parseNumber(fields::afterColon(readLine(file))); }

void readElementFile(Pc& pc, ElementTable& table, InputFile& file) {
  readRecords(file, table, TextSink::of(pc), &pc);
}

void loadElementFile(Pc& pc, ElementTable& table) {
  InputFile file = openInput(ELEMENT_FILE);
  readElementFile(pc, table, file);
}

std::string elementFileText(const ElementTable& table) {
  std::string text;
  for (int slot = 1; slot <= table.count && slot <= LAST_SLOT; ++slot)
    addRecord(text, table.slots[static_cast<std::size_t>(slot)]);
  return text;
}

std::string checkedElementFileText(const ElementTable& table) {
  const std::string text = elementFileText(table);
  // A value at the very top of its range (a mean motion of 1.7976931348623157E308
  // reads in) can round past the range in its saved form, which the reader
  // then refuses with "Overflow": such a file would end the program at
  // every start. The text is read back as the next start will read it.
  // The lines of this file keep their places: the code locations of the
  // errors raised from here on are part of what the user is shown, and
  // tests compare them. That is why the reader without a screen is defined
  // at the end.
  ElementTable readBack;
  if (const auto problem = readElementFileBytes(ELEMENT_FILE, text, readBack))
    throw RunTimeError{problem->text, problem->location, std::string(ELEMENT_FILE),
                       "its new contents would not load; the old file is kept"};
  return text;
}

void writeElementFile(const ElementTable& table) {
  // The new contents go to a temporary file that replaces KORVEL.ORB only
  // once it is complete; a failed save leaves the old file as it was.
  const std::string text = checkedElementFileText(table);
  OutputFile file = openOutputReplacing(ELEMENT_FILE);
  writeBytes(file, text);
  closeOutput(file);
}

void askSaveElementFile(Pc& pc, const ElementTable& table) {
  if (capitalise(promptLine(pc, SAVE_QUESTION)) == "N") return;
  writeElementFile(table);
}

std::optional<ElementFileProblem> readElementFileBytes(std::string_view name,
                                                       std::string_view bytes,
                                                       ElementTable& table) {
  try {
    InputFile input = inputFromBytes(name, bytes);
    readRecords(input, table, TextSink{}, nullptr);
  } catch (const RunTimeError& error) {
    return ElementFileProblem{error.text, error.location};
  }
  return std::nullopt;
}

}  // namespace korvel
