#include "passes/inputs/element_sources.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "elements/element_file.h"
#include "geo/calendar.h"
#include "passes/inputs/regular_files.h"
#include "passes/inputs/two_line_pieces.h"
#include "passes/search/parallel_for.h"
#include "text/printable_text.h"
#include "textio/string_helpers.h"

namespace korvel::passes {

namespace {

constexpr std::string_view TWO_LINE_DEFAULT = "VISUAL.TXT";
constexpr std::string_view ELEMENT_FILE_DEFAULT = "KORVEL.ORB";
constexpr std::size_t PIECE_SIZE = 64 * 1024;  // bytes of a two-line file read at once
// Many times the largest catalogue (60,000 sets take 10 MB): a file beyond it
// is no element file, and reading it whole would take the machine's memory.
constexpr std::size_t ELEMENT_FILE_LIMIT = 256 * 1024 * 1024;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The program's own element files hold "Satellite:" labels, perhaps after
// a title line; two-line files come to a line 1 or 2 first.
bool isElementFile(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    if (upper(line.substr(0, 10)) == "SATELLITE:") return true;
    const sgp4::TwoLineKind kind = sgp4::twoLineKindOf(line);
    if (kind == sgp4::TwoLineKind::First || kind == sgp4::TwoLineKind::Second) return false;
    at = end + 1;
  }
  return false;
}

void readTwoLineFile(const std::string& name, std::string_view bytes, ElementFiles& files,
                     const NoteSink& warn, unsigned threads) {
  std::vector<sgp4::TwoLineText> pieces = readTwoLinePieces(bytes, PIECE_SIZE, threads);
  std::vector<std::size_t> first(pieces.size() + 1, files.records.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    first[i + 1] = first[i] + pieces[i].sets.size();
    for (const sgp4::TwoLineWarning& w : pieces[i].warnings) {
      if (warn)
        warn(printable(name) + ":" + std::to_string(w.line) + ": " + printable(w.reason) +
             "; set skipped");
      ++files.skipped;
    }
  }
  if (first.back() == first.front())
    if (warn) warn(inQuotes(name) + " holds no two-line element set");
  files.records.resize(first.back());
  parallelFor(pieces.size(), threads, [&](std::size_t i) {
    for (std::size_t j = 0; j < pieces[i].sets.size(); ++j) {
      sgp4::TwoLineElements& set = pieces[i].sets[j];
      ElementRecord& r = files.records[first[i] + j];
      r.file = name;
      r.catalog = set.catalog;
      r.name = set.name;
      r.epoch = unixSecondsOfYearDay(set.epochYear, set.epochDay);
      r.twoLine = std::move(set);
    }
  });
}

// Read by the interactive program's own reader; the reason when it fails.
Status readOwnElementFile(const std::string& name, std::string_view bytes, ElementFiles& files) {
  auto table = std::make_unique<ElementTable>();
  if (const auto problem = readElementFileBytes(name, bytes, *table))
    return Failure{"cannot read " + inQuotes(name) + ": " + problem->text};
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
  return Done{};
}

// The entries of a directory whose names equal `name` ignoring case.
std::vector<std::string> namesIgnoringCase(const std::filesystem::path& directory,
                                           std::string_view name) {
  std::vector<std::string> found;
  std::error_code ec;
  const std::string wanted = upper(name);
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string entryName = entry.path().filename().string();
    if (upper(entryName) == wanted && !entry.is_directory(ec)) found.push_back(entryName);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A name as given, or, when nothing has it, the one file of its directory
// that has it in another case ("VISUAL.TXT" for "visual.txt").
std::string existingName(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::exists(name, ec) || name.empty()) return name;
  const std::filesystem::path path(name);
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  const std::vector<std::string> found = namesIgnoringCase(directory, path.filename().string());
  if (found.size() != 1) return name;
  return path.has_parent_path() ? (directory / found[0]).string() : found[0];
}

}  // namespace

Result<ElementFiles> readElementFiles(const std::vector<std::string>& names, const NoteSink& warn,
                                      unsigned threads) {
  ElementFiles files;
  for (const std::string& given : names) {
    const std::string name = existingName(given);
    const Result<std::string> bytes = readRegularFile(name, ELEMENT_FILE_LIMIT);
    if (!bytes) return Failure{"cannot read " + inQuotes(name) + ": " + bytes.message()};
    if (isElementFile(*bytes)) {
      if (const Status read = readOwnElementFile(name, *bytes, files); !read)
        return Failure{read.message()};
    } else {
      readTwoLineFile(name, *bytes, files, warn, threads);
    }
  }
  return files;
}

Result<std::vector<std::string>> defaultElementFiles(const std::filesystem::path& directory) {
  std::vector<std::string> twoLine;
  for (const std::string& name : namesIgnoringCase(directory, TWO_LINE_DEFAULT)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(directory / name, ec)) twoLine.push_back(name);
  }
  if (twoLine.size() > 1)
    return Failure{"both " + inQuotes(twoLine[0]) + " and " + inQuotes(twoLine[1]) +
                   " are here; name one with --elements"};
  const std::filesystem::path prefix = directory == "." ? std::filesystem::path() : directory;
  if (twoLine.size() == 1) return std::vector<std::string>{(prefix / twoLine[0]).string()};
  std::error_code ec;
  if (std::filesystem::exists(directory / ELEMENT_FILE_DEFAULT, ec))
    return std::vector<std::string>{(prefix / ELEMENT_FILE_DEFAULT).string()};
  return Failure{
      "no element sets: neither VISUAL.TXT nor KORVEL.ORB is in this directory "
      "(name a two-line file with --elements)"};
}

}  // namespace korvel::passes
