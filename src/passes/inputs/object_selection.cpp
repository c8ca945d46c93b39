#include "passes/inputs/object_selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "passes/inputs/satellite_names.h"
#include "passes/search/parallel_for.h"
#include "sgp4/catalog_number.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

std::string trimmedUpper(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Catalogue numbers compare as numbers, whatever their form: "5" is
// "00005", "B5544" is "115544".
std::string catalogKey(std::string_view catalog) {
  const std::string key = trimmedUpper(catalog);
  if (const std::optional<long> number = sgp4::catalogNumberOf(key)) return std::to_string(*number);
  return key;
}

std::string label(const ElementRecord& r) {
  return printable(r.name().empty() ? r.catalog() : r.catalog() + " " + r.name());
}

enum class SatMatch : std::uint8_t { None, Prefix, Exact };

// How each record (rows) answers each --sat value (columns).
std::vector<SatMatch> satMatches(const std::vector<ElementRecord>& records,
                                 const std::vector<std::string>& wanted) {
  std::vector<std::string> keys;
  for (const std::string& w : wanted) keys.push_back(nameKey(w));
  std::vector<SatMatch> levels(records.size() * wanted.size(), SatMatch::None);
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      SatMatch& m = levels[r * wanted.size() + i];
      const NameMatch byName = nameMatch(keys[i], records[r].name());
      if (byName == NameMatch::Whole || satelliteMatches(wanted[i], records[r]) ||
          designatorMatches(wanted[i], records[r])) {
        m = SatMatch::Exact;
      } else if (byName == NameMatch::WordPrefix) {
        m = SatMatch::Prefix;
      }
    }
  }
  return levels;
}

// The catalogue key of a set as a number: the catalogue number where the
// text reads as one, NO_KEY where there is no text, TEXT_KEY for another
// text (such texts are told apart by catalogKey).
constexpr std::int64_t NO_KEY = -1;
constexpr std::int64_t TEXT_KEY = -2;

std::int64_t numberKey(std::string_view catalog) {
  const std::string key = trimmedUpper(catalog);
  if (key.empty()) return NO_KEY;
  if (const std::optional<long> number = sgp4::catalogNumberOf(key)) return *number;
  return TEXT_KEY;
}

// Places of keys in a table of twice their count, found by probing.
class KeyPlaces {
 public:
  explicit KeyPlaces(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    keys_.assign(size, EMPTY);
    places_.resize(size);
  }
  // The place of `key`, or `place` when it is new (and then it is its place).
  std::size_t placeOf(std::int64_t key, std::size_t place) {
    const std::size_t mask = keys_.size() - 1;
    auto slot = static_cast<std::size_t>((static_cast<std::uint64_t>(key) * MIX) >> 20) & mask;
    for (; keys_[slot] != EMPTY; slot = (slot + 1) & mask)
      if (keys_[slot] == key) return places_[slot];
    keys_[slot] = key;
    places_[slot] = place;
    return place;
  }

 private:
  static constexpr std::int64_t EMPTY = std::numeric_limits<std::int64_t>::min();
  static constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
  std::vector<std::int64_t> keys_;
  std::vector<std::size_t> places_;
};

// Of the sets of each object (one catalogue key) the one whose epoch lies
// nearest `moment`, the later on a tie, in the order the objects first
// come; a set without a key is an object of its own. The keys are read on
// `threads` threads.
std::vector<const ElementRecord*> nearestSets(const std::vector<const ElementRecord*>& chosen,
                                              double moment, unsigned threads) {
  constexpr std::size_t RANGE = 4096;
  std::vector<std::int64_t> keys(chosen.size());
  parallelFor((chosen.size() + RANGE - 1) / RANGE, threads, [&](std::size_t r) {
    for (std::size_t i = r * RANGE; i < std::min(chosen.size(), (r + 1) * RANGE); ++i)
      keys[i] = numberKey(chosen[i]->catalog());
  });
  // Texts that are no number: rare, each given a key of its own below TEXT_KEY.
  std::unordered_map<std::string, std::int64_t> texts;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (keys[i] == TEXT_KEY)
      keys[i] = TEXT_KEY -
                texts
                    .try_emplace(catalogKey(chosen[i]->catalog()),
                                 static_cast<std::int64_t>(texts.size()))
                    .first->second -
                1;
  std::vector<const ElementRecord*> best;
  best.reserve(chosen.size());
  KeyPlaces places(chosen.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const ElementRecord* r = chosen[i];
    const std::size_t place =
        keys[i] == NO_KEY ? best.size() : places.placeOf(keys[i], best.size());
    if (place == best.size())
      best.push_back(r);
    else if (std::fabs(r->epoch - moment) <= std::fabs(best[place]->epoch - moment))
      best[place] = r;
  }
  return best;
}

}  // namespace

bool satelliteMatches(const std::string& wanted, const ElementRecord& record) {
  const std::string key = trimmedUpper(wanted);
  if (key.empty()) return false;
  if (!record.catalog().empty() && catalogKey(key) == catalogKey(record.catalog())) return true;
  return !record.name().empty() && key == trimmedUpper(record.name());
}

Selection selectObjects(const std::vector<ElementRecord>& records,
                        const std::vector<std::string>& wanted, std::optional<ModelKind> model,
                        double moment, unsigned threads) {
  Selection selection;

  // The sets named, and the --sat values that name none: a value takes
  // the sets it names by number, designator or whole name, and only when
  // there are none those whose name has a word it begins.
  const std::vector<SatMatch> levels = satMatches(records, wanted);
  std::vector<bool> exact(wanted.size(), false), used(wanted.size(), false);
  for (std::size_t r = 0; r < records.size(); ++r)
    for (std::size_t i = 0; i < wanted.size(); ++i)
      if (levels[r * wanted.size() + i] == SatMatch::Exact) exact[i] = true;
  std::vector<const ElementRecord*> chosen;
  for (std::size_t r = 0; r < records.size(); ++r) {
    bool take = wanted.empty();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const SatMatch m = levels[r * wanted.size() + i];
      if (m == SatMatch::Exact || (m == SatMatch::Prefix && !exact[i])) {
        take = true;
        used[i] = true;
      }
    }
    if (take) chosen.push_back(&records[r]);
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (used[i]) continue;
    std::string line = "no element set matches --sat '" + printable(wanted[i]) + "'";
    const std::vector<std::string> near = nearestNames(wanted[i], records);
    for (std::size_t k = 0; k < near.size(); ++k)
      line += (k == 0 ? "; the nearest names: " : ", ") + near[k];
    selection.unmatched.push_back(line);
  }
  if (!selection.unmatched.empty()) return selection;

  // One set per object: the one nearest the moment.
  const std::vector<const ElementRecord*> best = nearestSets(chosen, moment, threads);

  // Every model set up in its place, then the ones that cannot run taken out.
  std::vector<TrackedObject>& objects = selection.objects;
  objects.reserve(best.size());
  prepareStorage(objects.data(), best.size() * sizeof(TrackedObject), threads);
  objects.resize(best.size());
  std::vector<std::string> problems(best.size());
  parallelFor(best.size(), threads, [&](std::size_t i) {
    const ElementRecord& r = *best[i];
    const OwnFileSet* own = r.ownFile();
    MadeObject made = own ? objectOfElementSet(own->elements, own->catalog, own->name)
                          : objectOfTwoLine(*r.twoLine(), model.value_or(ModelKind::Sgp4));
    if (made.object) {
      objects[i] = std::move(*made.object);
    } else {
      problems[i] = made.problem.empty() ? "cannot be propagated" : made.problem;
    }
  });
  int ownOnSgp4 = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (best[i]->ownFile() && model == ModelKind::Sgp4) ++ownOnSgp4;
    if (!problems[i].empty()) {
      selection.notes.push_back(label(*best[i]) + " cannot be propagated: " + problems[i] +
                                "; skipped");
      continue;
    }
    if (kept != i) objects[kept] = std::move(objects[i]);
    ++kept;
  }
  objects.resize(kept);
  if (ownOnSgp4 > 0)
    selection.notes.push_back(std::to_string(ownOnSgp4) +
                              (ownOnSgp4 == 1 ? " set of KORVEL.ORB carries no drag term and runs"
                                              : " sets of KORVEL.ORB carry no drag term and run") +
                              " on --model korvel");
  return selection;
}

}  // namespace korvel::passes
