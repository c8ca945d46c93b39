/*
 * Matches a typed satellite value against element records by name or by international designator,
 * and offers the closest names when asked. Names and designators are compared in upper case with
 * spaces and tabs removed. The name matcher expects a key already made by nameKey, while the
 * designator and nearest-name functions take the raw value and convert it themselves. No state is
 * kept between calls.
 */
#include "passes/inputs/satellite_names.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_set>

#include "text/printable_text.h"

namespace korvel::passes {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A designator as the two-line sets write it: "98067A" (year, launch,
// piece), or "98067" with no piece. Empty when the text is not one.
std::optional<std::string> designatorKey(std::string_view text) {
  std::string s;
  for (const char c : text)
    if (c != ' ' && c != '\t') s += upper(c);
  std::string year, launch;
  std::size_t at = 0;
  // Takes exactly n digits at `at` and moves past them; otherwise returns an empty string and
  // leaves `at` where it is.
  const auto digits = [&](std::size_t n) {
    if (at + n > s.size() || !std::all_of(s.begin() + static_cast<long>(at),
                                          s.begin() + static_cast<long>(at + n), isDigit))
      return std::string();
    at += n;
    return s.substr(at - n, n);
  };
  const std::size_t dash = s.find('-');
  // A dash after two or four characters ends the year: "1998-067A" gives year 1998 and goes on at
  // 067A. A dash elsewhere is not skipped, so "98067-A" leaves the piece "-A", which the letter
  // test below refuses.
  if (dash == 4 || dash == 2) {
    year = digits(dash);
    ++at;
  } else {
    year = digits(2);
  }
  if (year.empty()) return std::nullopt;
  if (year.size() == 4) {
    // Comparing as text works because both sides have four digits. The range spans one hundred
    // years, so the two digits kept below stand for one year only: 57 is 1957 and 56 is 2056.
    if (year < "1957" || year > "2056") return std::nullopt;
    year = year.substr(2);
  }
  launch = digits(3);
  if (launch.empty()) return std::nullopt;
  const std::string piece = s.substr(at);
  // Five digits alone are a catalogue number.
  if (dash == std::string::npos && piece.empty()) return std::nullopt;
  // An empty piece passes: "1998-067" becomes "98067", the five-character key that
  // designatorMatches takes as a whole launch.
  if (piece.size() > 3 ||
      !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return std::nullopt;
  return year + launch + piece;
}

// Levenshtein distance (insert, delete or replace, each costing 1) kept in a single row: before
// step i, row[j] is the distance from the first i - 1 characters of `a` to the first j of `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// Punctuation stays: "starlink 3" becomes "STARLINK3", which does not begin "STARLINK-3012".
std::string nameKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (const char c : text)
    if (c != ' ' && c != '\t') key += upper(c);
  return key;
}

// Only the name is upper-cased here, so a key holding lower-case letters or blanks finds nothing.
NameMatch nameMatch(std::string_view key, std::string_view name) {
  if (key.empty() || name.empty()) return NameMatch::None;
  // Walks the name once per word start, skipping blanks as the key has none.
  const auto startsWith = [&](std::size_t from) {
    std::size_t k = 0;
    for (std::size_t i = from; i < name.size() && k < key.size(); ++i) {
      if (name[i] == ' ' || name[i] == '\t') continue;
      if (upper(name[i]) != key[k]) return false;
      ++k;
    }
    // False when the name ran out before the key did.
    return k == key.size();
  };
  // Tested before the word starts, because a whole name also begins at its first word and would be
  // reported as the weaker WordPrefix.
  if (nameKey(name) == key) return NameMatch::Whole;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // "LINK" does not find "STARLINK", as its L follows a letter.
    const bool wordStart = isAlnum(name[i]) && (i == 0 || !isAlnum(name[i - 1]));
    if (wordStart && startsWith(i)) return NameMatch::WordPrefix;
  }
  // A key that begins with punctuation ("(ZARYA)") may start where it does.
  if (!isAlnum(key[0]))
    for (std::size_t i = 0; i < name.size(); ++i)
      if (upper(name[i]) == key[0] && startsWith(i)) return NameMatch::WordPrefix;
  return NameMatch::None;
}

bool designatorMatches(std::string_view wanted, const ElementRecord& record) {
  const sgp4::TwoLineElements* set = record.twoLine();
  if (!set || set->designator.empty()) return false;
  const std::optional<std::string> key = designatorKey(wanted);
  if (!key) return false;
  const std::string own = nameKey(set->designator);
  // Without a piece the key is a prefix, so "98067" matches "98067A" and "98067B"; with one it
  // must be equal, so "98067A" does not match "98067AB".
  return key->size() == 5 ? own.rfind(*key, 0) == 0 : own == *key;
}

std::vector<std::string> nearestNames(std::string_view wanted,
                                      const std::vector<ElementRecord>& records,
                                      std::size_t count) {
  const std::string key = nameKey(wanted);
  struct Candidate {
    std::size_t distance, order;
    const std::string* name;
  };
  std::vector<Candidate> candidates;
  std::unordered_set<std::string> seen;
  for (const ElementRecord& r : records) {
    const std::string& name = r.name();
    // Several sets of one object often share a name; only the first counts, so repeats do not fill
    // the list.
    if (name.empty() || !seen.insert(name).second) continue;
    const std::string own = nameKey(name);
    // A name is as near as its nearest beginning of the key's length, or
    // as the whole name.
    std::size_t distance = editDistance(key, own);
    // For the key "ISS" the name "ISS (ZARYA)" is 7 edits away as a whole, but its first three
    // characters match, giving 1 + 0 = 1. The added 1 keeps an equally close whole name ahead of a
    // mere beginning.
    if (own.size() > key.size())
      distance =
          std::min(distance, 1 + editDistance(key, std::string_view(own).substr(0, key.size())));
    // The list size before the push serves as the file order, which settles ties because
    // partial_sort is not stable.
    candidates.push_back({distance, candidates.size(), &name});
  }
  const std::size_t n = std::min(count, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<long>(n), candidates.end(),
                    [](const Candidate& a, const Candidate& b) {
                      return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
                    });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) names.push_back(printable(*candidates[i].name));
  return names;
}

}  // namespace korvel::passes
