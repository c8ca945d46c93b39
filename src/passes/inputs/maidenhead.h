// Maidenhead locators, as radio amateurs give their place: "JN18", "JN18du",
// "JN18du45", "JN18du45ab", any case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::passes {

struct LocatorPlace {
  double latitude = 0, longitude = 0;  // degrees, the centre of the square
  std::string text;                    // written the usual way: "JN18du45ab"
};

// The centre of the square a locator of 4, 6, 8 or 10 characters names;
// empty when the text is not one.
std::optional<LocatorPlace> locatorPlace(std::string_view text);

// The locator of `characters` (4 to 10, even) of the square holding a place.
std::string locatorOf(double latitude, double longitude, int characters = 6);

}  // namespace korvel::passes
