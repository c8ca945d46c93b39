/*
 * Reads a site typed as text into latitude, longitude and height in metres. The text is cut at
 * commas and its first part is tried as a Maidenhead locator; failing that, two or three parts are
 * read as degrees and an optional height. Each helper that refuses its part writes the reason into
 * the result's problem text and returns nothing, and the parser then stops, so the first fault is
 * the one reported.
 */
#include "passes/inputs/site_text.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "passes/inputs/maidenhead.h"
#include "text/decimal_text.h"

namespace korvel::passes {

namespace {

constexpr double MIN_HEIGHT = -1000;   // metres: below the Dead Sea shore
constexpr double MAX_HEIGHT = 100000;  // metres: the edge of space

// Gives at least one part even for empty text, which lets parseSite read parts[0] unchecked. Empty
// parts are kept, so "1,2," has three. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) return parts;
    from = comma + 1;
  }
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A coordinate with an optional hemisphere letter: `positive` and
// `negative` are the letters that give its sign.
std::optional<double> coordinate(std::string_view s, char positive, char negative, double limit,
                                 std::string& problem, const char* what) {
  s = trimmed(s);
  double sign = 1;
  if (!s.empty()) {
    // Upper-cased so that "33.9s" works like "33.9S".
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
    if (last == positive || last == negative) {
      sign = last == positive ? 1 : -1;
      // The letter goes before the number is read, so the E of "2.35E" means east and is not left
      // for the number reader. "33.9 S" leaves 33.9 and ends as -33.9.
      s = trimmed(s.substr(0, s.size() - 1));
      // A sign and a letter together, as in "-33.9S", could be read two ways, so they are refused.
      if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        problem = std::string(what) + " with a hemisphere letter takes no sign";
        return std::nullopt;
      }
    }
  }
  const std::optional<double> value = decimalNumber(s);
  if (!value) {
    problem = std::string(what) + " is not a number of degrees";
    return std::nullopt;
  }
  // The limit itself is allowed: 90 passes as a latitude, 90.1 does not.
  if (std::fabs(*value) > limit) {
    problem = std::string(what) + " lies outside -" + std::to_string(static_cast<int>(limit)) +
              " to " + std::to_string(static_cast<int>(limit)) + " degrees";
    return std::nullopt;
  }
  return sign * *value;
}

std::optional<double> heightOf(std::string_view h, std::string& problem) {
  h = trimmed(h);
  // Drops one unit letter, so "35 m" and "35" are the same height. The size test leaves a lone "m"
  // as it is.
  if (h.size() > 1 && (h.back() == 'm' || h.back() == 'M')) h = trimmed(h.substr(0, h.size() - 1));
  const std::optional<double> metres = decimalNumber(h);
  if (!metres || *metres < MIN_HEIGHT || *metres > MAX_HEIGHT) {
    problem = "the height is not a number of metres from -1000 to 100000";
    return std::nullopt;
  }
  return metres;
}

bool startsWithLetter(std::string_view s) {
  return !s.empty() && std::isalpha(static_cast<unsigned char>(s.front()));
}

}  // namespace

ParsedSite parseSite(std::string_view text) {
  ParsedSite parsed;
  const std::vector<std::string_view> parts = splitAtCommas(text);
  // A locator, with or without a height.
  const std::optional<LocatorPlace> place = locatorPlace(trimmed(parts[0]));
  // A single part that begins with a letter is taken as an attempted locator, so its message
  // explains locators. With a comma, a first part that is no locator goes on to the coordinates,
  // whatever it begins with.
  if (place || (parts.size() == 1 && startsWithLetter(trimmed(parts[0])))) {
    if (!place || parts.size() > 2) {
      parsed.problem =
          "give LAT,LON or LAT,LON,HEIGHT, or a Maidenhead locator of 4, 6, 8 or 10 characters "
          "such as JN18du (with ,HEIGHT if you like)";
      return parsed;
    }
    double height = 0;
    if (parts.size() == 2) {
      const std::optional<double> metres = heightOf(parts[1], parsed.problem);
      // heightOf has already written the problem.
      if (!metres) return parsed;
      height = *metres;
    }
    parsed.site = GeodeticSite{place->latitude, place->longitude, height};
    parsed.locator = place->text;
    return parsed;
  }
  // A single part that begins with no letter, such as "48.85", ends here, as do four parts or
  // more.
  if (parts.size() < 2 || parts.size() > 3) {
    parsed.problem = "give LAT,LON or LAT,LON,HEIGHT";
    return parsed;
  }
  const auto latitude = coordinate(parts[0], 'N', 'S', 90, parsed.problem, "the latitude");
  if (!latitude) return parsed;
  const auto longitude = coordinate(parts[1], 'E', 'W', 180, parsed.problem, "the longitude");
  if (!longitude) return parsed;
  double height = 0;
  if (parts.size() == 3) {
    const std::optional<double> metres = heightOf(parts[2], parsed.problem);
    if (!metres) return parsed;
    height = *metres;
  }
  // Set only once every part has passed; `locator` is left untouched on this path.
  parsed.site = GeodeticSite{*latitude, *longitude, height};
  return parsed;
}

}  // namespace korvel::passes
