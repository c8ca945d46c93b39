/*
 * Turns element files on disk into one list of records, and picks a default file when none is
 * named. Each file is read whole as bytes, and its first label decides which of two readers gets
 * it. Both readers append to the same ElementFiles, so records follow the order of the names and,
 * within a file, the order of its sets. Unusable two-line sets only add warnings, while an
 * unreadable file sets the failure text and ends the run.
 */
#include "passes/element_sources.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "elements/engine.h"
#include "passes/calendar.h"
#include "passes/printable_text.h"
#include "textio/files.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"
#include "textio/text_rules.h"

namespace korvel::passes {

namespace {

constexpr std::string_view PREFIX = "korvel passes: ";
constexpr std::string_view TWO_LINE_DEFAULT = "VISUAL.TXT";
constexpr std::string_view ELEMENT_FILE_DEFAULT = "KORVEL.ORB";

std::string named(std::string_view name) { return "'" + printable(name) + "'"; }

// The whole file, or the reason it cannot be read.
std::optional<std::string> readWholeFile(const std::string& name, std::string& problem) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  // Saved before fclose, which may overwrite errno and so change the reason reported.
  const int error = errno;
  std::fclose(f);
  if (failed) {
    problem = std::strerror(error);
    return std::nullopt;
  }
  return bytes;
}

std::string upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The program's own element files begin with a "Satellite:" label.
bool isElementFile(std::string_view bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  // Ten characters is the length of the label, so "Satellite: X" matches in any letter case, while
  // a shorter text simply compares unequal.
  return upper(bytes.substr(first, 10)) == "SATELLITE:";
}

void readTwoLineFile(const std::string& name, std::string_view bytes, ElementFiles& files) {
  const sgp4::TwoLineText text = sgp4::readTwoLineText(bytes);
  for (const sgp4::TwoLineWarning& w : text.warnings) {
    files.warnings.push_back(std::string(PREFIX) + printable(name) + ":" + std::to_string(w.line) +
                             ": " + printable(w.reason) + "; set skipped");
    ++files.skipped;
  }
  for (const sgp4::TwoLineElements& set : text.sets) {
    ElementRecord r;
    r.file = name;
    r.catalog = set.catalog;
    r.name = set.name;
    r.epoch = unixSecondsOfYearDay(set.epochYear, set.epochDay);
    r.twoLine = set;
    files.records.push_back(std::move(r));
  }
  // A file whose sets were all skipped gets this warning after the one for each set.
  if (text.sets.empty())
    files.warnings.push_back(std::string(PREFIX) + named(name) + " holds no two-line element set");
}

// Read by the interactive program's own reader, over a PC that shows nothing.
bool readOwnElementFile(const std::string& name, std::string_view bytes, ElementFiles& files) {
  auto pc = std::make_unique<Pc>();
  auto table = std::make_unique<ElementTable>();
  try {
    InputFile input = inputFromBytes(name, bytes);
    readElementFile(*pc, *table, input);
  } catch (const RunTimeError& e) {
    files.failure = std::string(PREFIX) + "cannot read " + named(name) + ": " + e.text;
    return false;
  }
  // Records are made only after the whole file has been read, so a file that fails midway adds
  // none. Slot 0 is passed over because loaded sets start at slot 1.
  for (int slot = 1; slot <= table->count; ++slot) {
    const ElementSet& set = table->slots[static_cast<std::size_t>(slot)];
    ElementRecord r;
    r.file = name;
    r.catalog = trimRight(trimLeft(set.catalogNumber));
    r.name = trimRight(set.name);
    r.epoch = unixSecondsOfYearDay(static_cast<int>(set.epochYear), set.epochDay);
    r.elementSet = set;
    files.records.push_back(std::move(r));
  }
  return true;
}

}  // namespace

// Stops at the first file that fails. Records and warnings from earlier files stay in the result,
// so failure must be checked before the records are taken as complete.
ElementFiles readElementFiles(const std::vector<std::string>& names) {
  ElementFiles files;
  for (const std::string& name : names) {
    std::string problem;
    const std::optional<std::string> bytes = readWholeFile(name, problem);
    if (!bytes) {
      files.failure = std::string(PREFIX) + "cannot read " + named(name) + ": " + problem;
      return files;
    }
    if (isElementFile(*bytes)) {
      if (!readOwnElementFile(name, *bytes, files)) return files;
    } else {
      readTwoLineFile(name, *bytes, files);
    }
  }
  return files;
}

std::vector<std::string> defaultElementFiles(const std::filesystem::path& directory,
                                             std::string& problem) {
  std::vector<std::string> twoLine;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty loop rather than an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (upper(name) == TWO_LINE_DEFAULT && entry.is_regular_file(ec)) twoLine.push_back(name);
  }
  if (twoLine.size() > 1) {
    // Directory order is unspecified; sorting makes the message the same each time, with
    // "VISUAL.TXT" before "visual.txt".
    std::sort(twoLine.begin(), twoLine.end());
    problem = std::string(PREFIX) + "both " + named(twoLine[0]) + " and " + named(twoLine[1]) +
              " are here; name one with --elements";
    return {};
  }
  // For "." the prefix is empty, so the result is "VISUAL.TXT" and not "./VISUAL.TXT"; this text
  // later appears in messages and records.
  const std::filesystem::path prefix = directory == "." ? std::filesystem::path() : directory;
  if (twoLine.size() == 1) return {(prefix / twoLine[0]).string()};
  if (std::filesystem::exists(directory / ELEMENT_FILE_DEFAULT, ec))
    return {(prefix / ELEMENT_FILE_DEFAULT).string()};
  problem = std::string(PREFIX) +
            "no element sets: neither VISUAL.TXT nor KORVEL.ORB is in this directory "
            "(name a two-line file with --elements)";
  return {};
}

}  // namespace korvel::passes
