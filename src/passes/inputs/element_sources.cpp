/*
 * Loads element files of several forms into one list of records and picks default files when none
 * is named. For a name given, the file is found, read whole, recognised by its content and passed
 * to the reader for its form, which appends to the shared records and, for two-line and OMM text,
 * counts what it skipped. The readers take the last entry of the file list as the file they are
 * reading, so the name must be added before they run. Large two-line files are read on several
 * threads, but warnings are issued afterwards, on the calling thread and in file order.
 */
#include "passes/inputs/element_sources.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include <sys/stat.h>

#include "elements/element_file.h"
#include "elements_io/element_text.h"
#include "geo/calendar.h"
#include "passes/inputs/regular_files.h"
#include "passes/inputs/two_line_pieces.h"
#include "passes/search/parallel_for.h"
#include "sgp4/catalog_number.h"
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
  // The cast to unsigned char is needed: toupper is undefined for the negative values a plain char
  // can have in names beyond ASCII.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string skippedLine(const std::string& name, int line, std::string_view reason) {
  return printable(name) + ":" + std::to_string(line) + ": " + printable(reason) + "; set skipped";
}

ElementRecord twoLineRecord(std::uint32_t file, sgp4::TwoLineElements&& set) {
  ElementRecord r;
  r.file = file;
  r.catalogNumber = set.catalogNumber;
  // The number and epoch are taken before the set is moved into the record; after the move it must
  // not be read.
  r.epoch = unixSecondsOfYearDay(set.epochYear, set.epochDay);
  r.set = std::move(set);
  return r;
}

// The sets go into the records in their places: each piece has room for
// as many as it has line 1s (no piece holds more), made for them all before
// the read, so that the file's sets are never held twice; each piece is
// read and made records on a thread, and the gaps the skipped sets leave
// are closed after.
void readTwoLineFile(const std::string& name, std::string_view bytes, ElementFiles& files,
                     const NoteSink& warn, unsigned threads) {
  const auto file = static_cast<std::uint32_t>(files.files.size() - 1);
  const std::vector<TwoLinePiece> pieces = twoLinePiecesOf(bytes, PIECE_SIZE, threads);
  std::vector<std::size_t> places(pieces.size() + 1, files.records.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) places[i + 1] = places[i] + pieces[i].firstLines;
  std::vector<ElementRecord>& records = files.records;
  const std::size_t had = records.size();
  records.reserve(places.back());
  // The order counts: reserve fixes the block whose unused part is handed over here, and the
  // resize after it stays within that capacity, so the block does not move.
  prepareStorage(records.data() + had, (records.capacity() - had) * sizeof(ElementRecord), threads);
  records.resize(places.back());
  std::vector<std::size_t> sets(pieces.size(), 0);
  std::vector<std::vector<sgp4::TwoLineWarning>> warnings(pieces.size());
  std::vector<std::vector<ElementRecord>> beyond(pieces.size());  // never, but not lost
  // The threads need no lock: piece i writes only its own range of records and its own entries of
  // sets, warnings and beyond, and no shared vector changes size meanwhile.
  parallelFor(pieces.size(), threads, [&](std::size_t i) {
    sgp4::TwoLineText text = readTwoLinePiece(pieces[i]);
    sets[i] = std::min(text.sets.size(), pieces[i].firstLines);
    for (std::size_t k = 0; k < text.sets.size(); ++k) {
      ElementRecord r = twoLineRecord(file, std::move(text.sets[k]));
      if (k < sets[i])
        records[places[i] + k] = std::move(r);
      else
        beyond[i].push_back(std::move(r));
    }
    warnings[i] = std::move(text.warnings);
  });
  // From here end is the count of records already closed up, at or before the start of the next
  // piece.
  std::size_t end = had;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (const sgp4::TwoLineWarning& w : warnings[i]) {
      if (warn) warn(skippedLine(name, w.line, w.reason));
      ++files.skipped;
    }
    // Iterators are made afresh at each use, since the insert below may reallocate the records.
    const auto at = [&](std::size_t k) { return records.begin() + static_cast<std::ptrdiff_t>(k); };
    // Closes the gap left by skipped sets: if the piece at 100 had room for 40 but gave 38, the
    // next piece moves from 140 down to 138. The ranges may overlap, which a forward move allows
    // as the target lies before the source. Without a gap the move is left out, as it would move
    // records onto themselves.
    if (end != places[i]) std::move(at(places[i]), at(places[i] + sets[i]), at(end));
    end += sets[i];
    if (!beyond[i].empty()) {
      records.insert(at(end), std::make_move_iterator(beyond[i].begin()),
                     std::make_move_iterator(beyond[i].end()));
      end += beyond[i].size();
      // The insert pushed the later pieces back by this many places, so their starts must follow.
      // Those of pieces already handled shift too, but are not used again.
      for (std::size_t& p : places) p += beyond[i].size();
    }
  }
  // Cuts off the moved-from records left at the tail.
  records.resize(end);
}

void readOmmFile(const std::string& name, elements_io::ElementForm form, std::string& bytes,
                 ElementFiles& files, const NoteSink& warn) {
  const auto file = static_cast<std::uint32_t>(files.files.size() - 1);
  // A CSV record is a line: room for them all, made once.
  if (form == elements_io::ElementForm::OmmCsv)
    files.records.reserve(files.records.size() + 1 +
                          static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  // Sets reach the records through the callback while the text is being read; the warnings are
  // gone through only after it.
  const elements_io::OmmText text =
      elements_io::readOmmText(form, bytes, [&](sgp4::TwoLineElements&& set) {
        files.records.push_back(twoLineRecord(file, std::move(set)));
      });
  for (const elements_io::RecordWarning& w : text.warnings) {
    if (warn) warn(skippedLine(name, w.line, w.reason));
    ++files.skipped;
  }
}

// Read by the interactive program's own reader; the reason when it fails.
Status readOwnElementFile(const std::string& name, std::string_view bytes, ElementFiles& files) {
  auto table = std::make_unique<ElementTable>();
  if (const auto problem = readElementFileBytes(name, bytes, *table))
    return Failure{"cannot read " + inQuotes(name) + ": " + problem->text};
  // Slots are numbered from 1, so the count itself is a valid slot.
  for (int slot = 1; slot <= table->count; ++slot) {
    const ElementSet& set = table->slots[static_cast<std::size_t>(slot)];
    ElementRecord r;
    r.file = static_cast<std::uint32_t>(files.files.size() - 1);
    // Only the number and name shown are trimmed; the set is kept beside them as the file had it.
    OwnFileSet own{trimRight(trimLeft(set.catalogNumber)), trimRight(set.name), set};
    // A number that reads is rewritten in the common printed form. One that doesn't leaves
    // catalogNumber at -1 and its trimmed text as the catalog.
    if (const std::optional<long> number = sgp4::catalogNumberOf(own.catalog)) {
      r.catalogNumber = *number;
      own.catalog = sgp4::catalogText(*number);
    }
    r.epoch = unixSecondsOfYearDay(static_cast<int>(set.epochYear), set.epochDay);
    r.set = std::move(own);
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
  // A directory that cannot be opened gives an empty list here, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string entryName = entry.path().filename().string();
    if (upper(entryName) == wanted && !entry.is_directory(ec)) found.push_back(entryName);
  }
  // Directory order is not defined; sorting makes the names in a message come out the same from
  // run to run.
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
  // With no candidate, or several, the name stays as given, so that the error speaks of the name
  // the user typed.
  if (found.size() != 1) return name;
  // A name given without a directory comes back without one, not with "./" in front.
  return path.has_parent_path() ? (directory / found[0]).string() : found[0];
}

}  // namespace

Result<ElementFiles> readElementFiles(const std::vector<std::string>& names, const NoteSink& warn,
                                      unsigned threads) {
  ElementFiles files;
  for (const std::string& given : names) {
    const std::string name = existingName(given);
    Result<std::string> bytes = readRegularFile(name, ELEMENT_FILE_LIMIT);
    if (!bytes) return Failure{"cannot read " + inQuotes(name) + ": " + bytes.message()};
    files.files.push_back(name);
    // The count before this file is kept so that the check below judges it alone: a file that
    // gives nothing fails the run even when earlier files gave sets.
    const std::size_t before = files.records.size();
    const int skippedBefore = files.skipped;
    const elements_io::ElementForm form = elements_io::elementFormOf(*bytes);
    // What the file holds, told before a parse in place changes the bytes.
    const std::string holds = elements_io::whatTextHolds(*bytes);
    if (form == elements_io::ElementForm::OwnFile) {
      if (const Status read = readOwnElementFile(name, *bytes, files); !read)
        return Failure{read.message()};
    } else if (form == elements_io::ElementForm::TwoLine) {
      readTwoLineFile(name, *bytes, files, warn, threads);
    } else {
      readOmmFile(name, form, *bytes, files, warn);
    }
    if (files.records.size() == before) {
      const int skipped = files.skipped - skippedBefore;
      // Two reasons are told apart: sets that were there but all skipped, with their number, or no
      // sets at all, with what the text holds instead.
      return Failure{inQuotes(name) + ": no element set: " +
                     (skipped > 0 ? "its " + std::to_string(skipped) + " " +
                                        std::string(elements_io::formName(form)) +
                                        (skipped == 1 ? " set was" : " sets were") +
                                        " skipped (see the warnings above)"
                                  : holds)};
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
  // Possible where file names differ by case, as with VISUAL.TXT and visual.txt side by side.
  // Neither is preferred, as a silent choice could read the wrong catalogue.
  if (twoLine.size() > 1)
    return Failure{"both " + inQuotes(twoLine[0]) + " and " + inQuotes(twoLine[1]) +
                   " are here; name one with --elements"};
  // Drops "." so that messages show VISUAL.TXT, not ./VISUAL.TXT.
  const std::filesystem::path prefix = directory == "." ? std::filesystem::path() : directory;
  if (twoLine.size() == 1) return std::vector<std::string>{(prefix / twoLine[0]).string()};
  std::error_code ec;
  // Unlike the two-line default, this name is looked up only as spelt here.
  if (std::filesystem::exists(directory / ELEMENT_FILE_DEFAULT, ec))
    return std::vector<std::string>{(prefix / ELEMENT_FILE_DEFAULT).string()};
  return Failure{
      "no element sets: neither VISUAL.TXT nor KORVEL.ORB is in this directory "
      "(name a two-line file with --elements)"};
}

}  // namespace korvel::passes
