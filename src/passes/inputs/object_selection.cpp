#include "passes/inputs/object_selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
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
  std::vector<const ElementRecord*> best;
  std::unordered_map<std::string, std::size_t> place;  // catalogue key -> index in best
  place.reserve(chosen.size());
  for (const ElementRecord* r : chosen) {
    const std::string key = catalogKey(r->catalog());
    const auto found = key.empty() ? place.end() : place.find(key);
    if (found == place.end()) {
      if (!key.empty()) place.emplace(key, best.size());
      best.push_back(r);
    } else if (std::fabs(r->epoch - moment) <= std::fabs(best[found->second]->epoch - moment)) {
      best[found->second] = r;
    }
  }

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
