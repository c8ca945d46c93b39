/*
 * Turns the TOML text of a station file into StationSettings, or into one "FILE:LINE: text"
 * failure. readStationFile fetches the bytes and parseStationText checks size and shape, parses,
 * and hands the top table to readTop, which calls a reader for each kind of table. The readers
 * share one settings object and one optional Problem, and since TableReader::fail keeps the first
 * problem, later ones do not displace it. Own transmitters have to be read before [[beam_steps]]
 * and default_transmitter, because both look names up in the list they fill.
 */
#include "passes/inputs/station_file.h"

#include <toml++/toml.h>

#include <cmath>
#include <unordered_set>

#include "passes/inputs/maidenhead.h"
#include "passes/inputs/regular_files.h"
#include "passes/inputs/station_table.h"
#include "passes/inputs/toml_shape.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

// Far more than a station of many transmitters takes.
constexpr std::size_t STATION_FILE_LIMIT = 1024 * 1024;

// Takes the place either from a locator or from latitude and longitude, and leaves the observer
// unset on failure.
bool readObserver(const toml::table& t, StationSettings& s, std::optional<Problem>& problem) {
  TableReader r{t, "[observer]", problem};
  if (!r.onlyKeys({"name", "latitude", "longitude", "height", "locator"})) return false;
  // A name of the wrong type is only recorded here; the checks of `problem` further down turn it
  // into a failure.
  const auto name = r.text("name", false);
  // A Maidenhead locator stands for the latitude and longitude.
  if (const toml::node* n = r.node("locator")) {
    for (const char* key : {"latitude", "longitude"})
      if (const toml::node* other = r.node(key))
        return r.fail(lineOf(other->source()),
                      inQuotes(key) + " in [observer] goes with 'locator': give one or the other");
    const auto text = r.text("locator", true);
    const auto height = r.number("height", -1000, 100000, false);
    // With no problem recorded, the required locator text has a value, so it can be dereferenced
    // below.
    if (problem) return false;
    const std::optional<LocatorPlace> place = locatorPlace(*text);
    if (!place)
      return r.fail(lineOf(n->source()),
                    "'locator' in [observer] is not a Maidenhead locator of 4, 6, 8 or 10 "
                    "characters such as \"JN18du\"");
    s.observerName = name.value_or("");
    // Besides the coordinates the locator text is kept, because stationText writes the locator
    // back whenever it is not empty.
    s.observerLocator = place->text;
    s.observer = GeodeticSite{place->latitude, place->longitude, height.value_or(0)};
    return true;
  }
  const auto latitude = r.number("latitude", -90, 90, true);
  const auto longitude = r.number("longitude", -180, 360, true);
  const auto height = r.number("height", -1000, 100000, false);
  if (problem) return false;
  s.observerName = name.value_or("");
  // Longitudes may be given up to 360 and are stored from -180 to 180: 283.5 becomes -76.5, while
  // 180 stays 180.
  double east = *longitude;
  if (east > 180) east -= 360;
  s.observer = GeodeticSite{*latitude, east, height.value_or(0)};
  return true;
}

// Transmitter names in lower case, to find one taken in constant time.
using NameSet = std::unordered_set<std::string>;

// Changes only the letters A to Z; other bytes, such as those of UTF-8 letters, pass through, and
// the locale plays no part.
std::string lowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Checks one [[transmitter]] table. `names` holds the lower-case names of the tables read before
// it, and the transmitter joins both `names` and the settings only at the end, so a refused table
// adds to neither.
bool readTransmitter(const toml::table& t, StationSettings& s, NameSet& names,
                     std::optional<Problem>& problem) {
  TableReader r{t, "[[transmitter]]", problem};
  if (!r.onlyKeys({"name", "latitude", "longitude", "height", "frequency_hz", "kind", "azimuths",
                   "min_elevation", "azimuth_from", "azimuth_to", "elevation_from",
                   "elevation_to"}))
    return false;
  Transmitter tx;
  const auto name = r.text("name", true);
  if (!name) return false;
  tx.name = *name;
  // From here on the messages name the transmitter, which tells several [[transmitter]] tables
  // apart.
  r.where = "[[transmitter]] " + inQuotes(tx.name);
  const std::size_t line = lineOf(t.source());
  // An empty name is refused, and so is one with a space, tab, comma or double quote in it.
  if (tx.name.empty() || tx.name.find_first_of(" \t,\"") != std::string::npos)
    return r.fail(r.node("name") ? lineOf(r.node("name")->source()) : line,
                  "'name' in [[transmitter]] must be one word");
  // Called with an empty list, findTransmitter can only match names it knows without this file;
  // those the file has defined so far are in `names`. That second test ignores case, so "Alpha"
  // after "ALPHA" is taken.
  if (findTransmitter(tx.name, {}) || names.count(lowerCase(tx.name)) > 0)
    return r.fail(lineOf(r.node("name")->source()),
                  "'name' in [[transmitter]]: " + inQuotes(tx.name) + " is taken");
  const auto latitude = r.number("latitude", -90, 90, true);
  const auto longitude = r.number("longitude", -180, 360, true);
  const auto height = r.number("height", -1000, 100000, false);
  const auto frequency = r.number("frequency_hz", 1, 1e12, true);
  const auto kind = r.text("kind", true);
  // The required values are all read before this one check, so the optionals dereferenced below
  // are filled.
  if (problem) return false;
  // The longitude is folded as for the observer: 200 is stored as -160.
  tx.site = {*latitude, *longitude > 180 ? *longitude - 360 : *longitude, height.value_or(0)};
  tx.frequencyHz = *frequency;
  // Returns true when none of the keys is present, and records the first one found otherwise. It
  // is needed because onlyKeys above lets through the keys of both kinds.
  const auto misplaced = [&](std::initializer_list<std::string_view> keys, const char* kindName) {
    for (std::string_view k : keys)
      if (const toml::node* n = r.node(k))
        return r.fail(
            lineOf(n->source()),
            inQuotes(k) + " in " + r.where + " does not belong to a " + kindName + " transmitter");
    return true;
  };
  if (*kind == "plane") {
    tx.kind = GeometryKind::Plane;
    if (!misplaced({"azimuth_from", "azimuth_to", "elevation_from", "elevation_to"}, "plane"))
      return false;
    const toml::node* azimuths = r.node("azimuths");
    if (!azimuths) return r.fail(line, r.where + " has no 'azimuths'");
    const toml::array* list = azimuths->as_array();
    // Gives no value when 'azimuths' is not a list, does not have exactly two entries, or has
    // something other than a number at `i`, so the check below covers these cases with one
    // message.
    const auto at = [&](std::size_t i) {
      return list && list->size() == 2 && (*list)[i].is_number() ? (*list)[i].value<double>()
                                                                 : std::nullopt;
    };
    const std::optional<double> a = at(0), b = at(1);
    // The two azimuths name opposite directions, with a tiny tolerance for rounding: 80 and 260
    // pass, while 10 and 200 are 190 apart and are refused.
    if (!a || !b || *a < 0 || *a > 360 || *b < 0 || *b > 360 ||
        std::fabs(std::fabs(*a - *b) - 180) > 1e-9)
      return r.fail(lineOf(azimuths->source()),
                    "'azimuths' in " + r.where + " is not two azimuths 180 degrees apart");
    // The smaller azimuth alone is stored, so [260, 80] and [80, 260] both become 80;
    // transmitterText adds 180 to get the other back.
    tx.plane.azimuth = std::min(*a, *b);
    // Defaults to 0 when missing. A value out of range also gives 0 here, but the problem it
    // records stops the table before it is stored.
    tx.plane.minimumElevation = r.number("min_elevation", -90, 90, false).value_or(0);
  } else if (*kind == "sector") {
    tx.kind = GeometryKind::Sector;
    if (!misplaced({"azimuths", "min_elevation"}, "sector")) return false;
    // The azimuths are not compared with each other, so a sector from 350 to 10 is accepted. The
    // elevations must not descend, though they may be equal.
    const auto from = r.number("azimuth_from", 0, 360, true);
    const auto to = r.number("azimuth_to", 0, 360, true);
    const auto low = r.number("elevation_from", -90, 90, true);
    const auto high = r.number("elevation_to", -90, 90, true);
    if (problem) return false;
    if (*low > *high)
      return r.fail(lineOf(r.node("elevation_to")->source()),
                    "'elevation_to' in " + r.where + " is below 'elevation_from'");
    tx.sector = {*from, *to, *low, *high};
  } else {
    return r.fail(lineOf(r.node("kind")->source()),
                  "'kind' in " + r.where + " is not \"plane\" or \"sector\"");
  }
  if (problem) return false;
  // Stored in lower case, the form in which the next table's name is looked up.
  names.insert(lowerCase(tx.name));
  s.transmitters.push_back(tx);
  return true;
}

// Reads the tables by key, so their order in the file does not matter, but the order of the blocks
// below does.
bool readTop(const toml::table& top, StationSettings& s, std::optional<Problem>& problem) {
  TableReader r{top, "the top level", problem};
  if (!r.onlyKeys({"observer", "default_transmitter", "elements", "min_elevation", "model",
                   "transmitter", "receiver", "beam_steps", "earth_orientation", "utc",
                   "time_down"}))
    return false;
  // The flags are optional: a missing key leaves its setting empty, which differs from an explicit
  // false.
  for (const auto& [key, flag] : {std::pair{"utc", &s.utc}, std::pair{"time_down", &s.timeDown}}) {
    if (const toml::node* n = top.get(key)) {
      if (!n->is_boolean())
        return r.fail(lineOf(n->source()), inQuotes(key) + " is not true or false");
      *flag = *n->value<bool>();
    }
  }
  if (const toml::node* n = top.get("observer")) {
    if (!n->is_table()) return r.fail(lineOf(n->source()), "'observer' is not a table");
    if (!readObserver(*n->as_table(), s, problem)) return false;
  }
  if (const toml::node* n = top.get("transmitter")) {
    const toml::array* list = n->as_array();
    if (!list || !list->is_array_of_tables())
      return r.fail(lineOf(n->source()), "'transmitter' is not a list of [[transmitter]] tables");
    // One set serves the whole list, so a repeated name is found however far apart the two tables
    // are.
    NameSet names;
    for (const toml::node& t : *list)
      if (!readTransmitter(*t.as_table(), s, names, problem)) return false;
  }
  if (const toml::node* n = top.get("receiver")) {
    if (!n->is_table()) return r.fail(lineOf(n->source()), "'receiver' is not a table");
    if (!readReceiver(*n->as_table(), s, problem)) return false;
  }
  // Needs s.transmitters complete, as a [[beam_steps]] table may name one of the user's own
  // transmitters.
  if (const toml::node* n = top.get("beam_steps")) {
    const toml::array* list = n->as_array();
    if (!list || !list->is_array_of_tables())
      return r.fail(lineOf(n->source()), "'beam_steps' is not a list of [[beam_steps]] tables");
    for (const toml::node& t : *list)
      if (!readBeamSteps(*t.as_table(), s, problem)) return false;
  }
  // Looked up after the user's own transmitters are read, so it may name one of them. A value that
  // is not text leaves this empty and records a problem for the return at the end.
  s.transmitter = r.text("default_transmitter", false);
  if (s.transmitter && !findTransmitter(*s.transmitter, s.transmitters))
    return r.fail(
        lineOf(top.get("default_transmitter")->source()),
        "'default_transmitter': " + inQuotes(*s.transmitter) + " is not a known transmitter");
  s.minimumElevation = r.number("min_elevation", -90, 90, false);
  if (const auto model = r.text("model", false)) {
    if (*model != "sgp4" && *model != "korvel")
      return r.fail(lineOf(top.get("model")->source()), "'model' is not \"sgp4\" or \"korvel\"");
    s.model = *model == "sgp4" ? ModelKind::Sgp4 : ModelKind::Korvel;
  }
  if (const auto file = r.text("earth_orientation", false)) {
    if (file->empty())
      return r.fail(lineOf(top.get("earth_orientation")->source()),
                    "'earth_orientation' is not a file name");
    s.earthOrientation = *file;
  }
  if (const toml::node* n = top.get("elements")) {
    const toml::array* list = n->as_array();
    // The list must have at least one entry, each a text that is not empty; the loop ends at the
    // first entry that is not.
    bool texts = list && !list->empty();
    for (std::size_t i = 0; texts && i < list->size(); ++i)
      texts = (*list)[i].is_string() && !(*list)[i].value<std::string>()->empty();
    if (!texts) return r.fail(lineOf(n->source()), "'elements' is not a list of file names");
    for (const toml::node& f : *list) s.elementFiles.push_back(*f.value<std::string>());
  }
  // number() and text() record a problem without leaving this function, so 'min_elevation = 100'
  // becomes a failure only here.
  return !problem;
}

}  // namespace

// Null and empty count alike as not set: an empty configHome with home "/home/u" gives
// "/home/u/.config/korvel/station.toml".
std::string stationFilePath(const char* configHome, const char* home) {
  if (configHome && *configHome) return std::string(configHome) + "/korvel/station.toml";
  if (home && *home) return std::string(home) + "/.config/korvel/station.toml";
  return {};
}

// The path is used only in messages and as the parser's source name; nothing is opened here. The
// size is checked again because the text need not come from readStationFile.
StationRead parseStationText(std::string_view text, const std::string& path) {
  const std::string name = printable(path);
  if (text.size() > STATION_FILE_LIMIT) return Failure{name + ": cannot be read: over 1 MB"};
  // Runs on the raw text before the parser sees it, and reports a line of its own.
  if (const std::optional<ShapeProblem> shape = tomlShapeProblem(text))
    return Failure{name + ":" + std::to_string(shape->line) + ": " + shape->text};
  try {
    const toml::table top = toml::parse(text, path);
    StationSettings settings;
    std::optional<Problem> problem;
    if (!readTop(top, settings, problem))
      return Failure{name + ":" + std::to_string(problem ? problem->line : 0) + ": " +
                     (problem ? problem->text : "cannot be read")};
    // The optional is spelled out because StationRead holds one: a filled optional means a file
    // was read, an empty one that there was none.
    return std::optional<StationSettings>(std::move(settings));
  } catch (const toml::parse_error& e) {
    return Failure{name + ":" + std::to_string(lineOf(e.source())) + ": " +
                   printable(e.description())};
  }
}

// `missing` tells an absent file, which succeeds with no settings, from one that is there but
// cannot be read, which is a failure.
StationRead readStationFile(const std::string& path) {
  bool missing = false;
  const Result<std::string> text = readRegularFile(path, STATION_FILE_LIMIT, &missing);
  if (text) return parseStationText(*text, path);
  if (missing) return std::optional<StationSettings>();
  return Failure{printable(path) + ": cannot be read: " + text.message()};
}

}  // namespace korvel::passes
