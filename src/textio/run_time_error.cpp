#include "textio/run_time_error.h"

#include <cstdio>
#include <string>

#include "textio/pc.h"

namespace korvel {

namespace {

// The code location, in the segment:offset form of the era: a segment
// derived from the source file, the line as offset.
std::string locationOf(const std::source_location& where) {
  unsigned segment = 0x1000;
  for (const char* p = where.file_name(); *p; ++p)
    segment = (segment * 31u + static_cast<unsigned char>(*p)) & 0xFFFFu;
  char location[16];
  std::snprintf(location, sizeof location, "%04X:%04X", segment, where.line() & 0xFFFFu);
  return location;
}

}  // namespace

void raiseError(std::string_view text, std::source_location where) {
  throw RunTimeError{std::string(text), locationOf(where), {}, {}};
}

void raiseFileError(std::string_view text, std::string_view file, std::string_view detail,
                    std::source_location where) {
  throw RunTimeError{std::string(text), locationOf(where), std::string(file), std::string(detail)};
}

std::string runTimeErrorSummary(const RunTimeError& error) {
  std::string line = "korvel: " + error.text;
  if (!error.file.empty()) line += ": " + error.file;
  if (!error.detail.empty()) line += " (" + error.detail + ")";
  // A file name is shown, never obeyed: no control byte reaches the terminal.
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return line;
}

std::string runTimeErrorLine(const RunTimeError& error) {
  return error.text + " in " + "module " + "KORVEL  " + " at address " + error.location;
}

void reportRunTimeError(Pc& pc, const RunTimeError& error) {
  Screen& s = pc.screen;
  if (s.column != 1) lineEnd(s);
  writeText(s, runTimeErrorLine(error));
  lineEnd(s);
  writeText(s, "Hit any key to return to system");
  dropTypedKeys(pc);
  try {
    waitKey(pc);
  } catch (const EndOfInput&) {
  } catch (const RunTimeError&) {  // a Break while waiting: leave all the same
  }
}

}  // namespace korvel
