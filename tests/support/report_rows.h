// Whole runs of the search as a session shows them: the report rows on the
// screen cut into their fields, the records of KORVEL.OUT, and the notices
// that end the ISS fixture's runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/session.h"
#include "textio/numbers.h"
#include "textio/parse_number.h"

namespace korvel::testing {

inline const char* const MENU = "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]? ";
inline const char* const HEADER_RECORD =
    "\"OBJECT\",\"DAY/TIME\",\"FENCE AZ\",\"FENCE EL\",\"FENCE Range\",\"Your AZ\",\"Your EL\","
    "\"Your RANGE\",\"SIGNAL(dB)\"\r\n";

inline std::string renamed(const std::string& name) {
  std::string record = ISS_RECORD;
  record.replace(record.find("ISS  "), 5, name);
  return record;
}

// The five dialog answers of the default observer, then the menu answer.
inline void startWith(Session& s, const std::string& menuAnswer) {
  s.answer("", "", "", "", "", menuAnswer);
}

// One screen row of the report, cut into its fields by column.
struct ScreenRow {
  std::string name, dayTime, fenceAz, fenceEl, fenceRange, yourAz, yourEl, yourRange, signal;
};

inline bool digitsAt(const std::string& line, std::size_t from, std::size_t n) {
  for (std::size_t i = from; i < from + n; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

// A report row: each field at its column (1-5, 11-18, 22-24, 27-30, 33-36,
// 40-42, 45-48, 51-54, from 62) and blanks between them.
inline bool cutReportRow(const std::string& line, ScreenRow& r) {
  if (line.size() < 63) return false;
  const struct {
    std::size_t from, to;  // 1-based columns of the blanks
  } gaps[] = {{6, 10}, {19, 21}, {25, 26}, {31, 32}, {37, 39}, {43, 44}, {49, 50}, {55, 61}};
  for (const auto& g : gaps)
    if (line.substr(g.from - 1, g.to - g.from + 1).find_first_not_of(' ') != std::string::npos)
      return false;
  const std::string dayTime = line.substr(10, 8);
  if (!digitsAt(dayTime, 0, 2) || dayTime[2] != ' ' || !digitsAt(dayTime, 3, 2) ||
      dayTime[5] != ':' || !digitsAt(dayTime, 6, 2) || !digitsAt(line, 21, 3) ||
      !digitsAt(line, 39, 3))
    return false;
  const std::string signal = line.substr(61);
  if ((signal[0] != '-' && signal[0] != ' ') ||
      signal.find_first_not_of("0123456789.", 1) != std::string::npos)
    return false;
  r = {line.substr(0, 5),
       dayTime,
       line.substr(21, 3),
       line.substr(26, 4),
       line.substr(32, 4),
       line.substr(39, 3),
       line.substr(44, 4),
       line.substr(50, 4),
       signal};
  return true;
}

inline std::vector<ScreenRow> reportRows(const std::string& transcript) {
  std::vector<ScreenRow> rows;
  std::size_t start = 0;
  while (start < transcript.size()) {
    const std::size_t end = transcript.find('\n', start);
    // The row's last item ends with a blank that the transcript drops.
    ScreenRow r;
    if (cutReportRow(transcript.substr(start, end - start), r)) rows.push_back(r);
    start = end + 1;
  }
  return rows;
}

inline std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "record without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> splitRecord(const std::string& line) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    items.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

inline Single numberIn(const std::string& text) { return static_cast<Single>(parseNumber(text)); }

inline std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

inline const char* const SORRY =
    "Sorry, Your location and ISS   have no mutual visibility to the fan beam.";
// The fixture's crossings go on until, some 128 days out, the fine step falls
// below the resolution of the time offset.
inline const char* const TOO_OLD =
    "Sorry, ISS   elements are too old to go on: load a FRESH NASA TLE file.";

}  // namespace korvel::testing
