/*
 * Converts between locators and degrees by narrowing a cell pair by pair, starting from the whole
 * globe at its south-west corner. In a pair the first character counts eastward and the second
 * northward. Both directions share the table of divisions, so they agree on the grid.
 */
#include "passes/inputs/maidenhead.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace korvel::passes {

namespace {

// Each pair of characters splits the square of the one before: fields of
// 20 by 10 degrees in 18 letters, then 10 digits, 24 letters, 10 digits,
// 24 letters.
constexpr int DIVISIONS[] = {18, 10, 24, 10, 24};

bool fits(char c, int pair) {
  const auto u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Pairs at odd positions are digits. Letters end before 'A' plus the divisions: R for the first
  // pair, X for the later ones.
  if (pair % 2 == 1) return c >= '0' && c <= '9';
  return u >= 'A' && u < 'A' + DIVISIONS[pair];
}

int valueOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::toupper(static_cast<unsigned char>(c)) - 'A';
}

}  // namespace

std::optional<LocatorPlace> locatorPlace(std::string_view text) {
  // The upper limit also keeps the pair index within the five entries of DIVISIONS.
  if (text.size() < 4 || text.size() > 10 || text.size() % 2 != 0) return std::nullopt;
  LocatorPlace place;
  double longitude = -180, latitude = -90, width = 360, height = 180;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int pair = static_cast<int>(i / 2);
    if (!fits(text[i], pair) || !fits(text[i + 1], pair)) return std::nullopt;
    width /= DIVISIONS[pair];
    height /= DIVISIONS[pair];
    // For JN18, J is 9 and N is 13, so the corner goes to 0 east, 40 north; 1 and 8 then add 2 and
    // 8 degrees, and the centre is 3 east, 48.5 north.
    longitude += valueOf(text[i]) * width;
    latitude += valueOf(text[i + 1]) * height;
    for (const char c : text.substr(i, 2))
      place.text += static_cast<char>(pair == 0 ? std::toupper(static_cast<unsigned char>(c))
                                                : std::tolower(static_cast<unsigned char>(c)));
  }
  place.longitude = longitude + width / 2;
  place.latitude = latitude + height / 2;
  return place;
}

std::string locatorOf(double latitude, double longitude, int characters) {
  // An odd count is rounded down, 7 to 6, before the limits apply.
  characters = std::clamp(characters / 2 * 2, 4, 10);
  // Positions from the south-west corner, kept inside the grid.
  double east = std::clamp(longitude + 180, 0.0, 360 - 1e-9);
  // The pole itself would fall in an eighteenth row past the last letter; the small step back puts
  // it in row 17, R.
  double north = std::clamp(latitude + 90, 0.0, 180 - 1e-9);
  double width = 360, height = 180;
  std::string text;
  for (int pair = 0; pair < characters / 2; ++pair) {
    width /= DIVISIONS[pair];
    height /= DIVISIONS[pair];
    // The limit guards against rounding in the remainder, which could otherwise give an index one
    // past the end.
    const int x = std::min(static_cast<int>(std::floor(east / width)), DIVISIONS[pair] - 1);
    const int y = std::min(static_cast<int>(std::floor(north / height)), DIVISIONS[pair] - 1);
    east -= x * width;
    north -= y * height;
    const char base = pair % 2 == 1 ? '0' : pair == 0 ? 'A' : 'a';
    text += static_cast<char>(base + x);
    text += static_cast<char>(base + y);
  }
  return text;
}

}  // namespace korvel::passes
