// The keys of an orbit mean-elements message (OMM) that make an SGP4
// element set, gathered from any of its forms, and their conversion to the
// set with the checks that keep a set which must not be run out.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sgp4/two_line_elements.h"

namespace korvel::elements_io {

enum class OmmKey : std::size_t {
  ObjectName,
  ObjectId,
  Epoch,
  MeanMotion,
  Eccentricity,
  Inclination,
  RaOfAscNode,
  ArgOfPericenter,
  MeanAnomaly,
  EphemerisType,
  ClassificationType,
  NoradCatId,
  ElementSetNo,
  RevAtEpoch,
  Bstar,
  MeanMotionDot,
  MeanMotionDdot,
  MeanElementTheory,
  Count
};

// The key of a name as the forms write it ("MEAN_MOTION"); empty for keys
// that are not read.
std::optional<OmmKey> ommKeyOf(std::string_view name);
std::string_view ommKeyName(OmmKey key);

// The values of one record, as text (views into the file or the parser).
// A value that is no text at all (a JSON object, true) is recorded as such.
struct OmmFields {
  static constexpr std::size_t COUNT = static_cast<std::size_t>(OmmKey::Count);
  std::array<std::string_view, COUNT> values{};
  std::array<bool, COUNT> given{};
  std::array<bool, COUNT> notText{};
  std::optional<OmmKey> repeated;  // the first key given twice

  void give(OmmKey key, std::string_view value);
  void giveNonText(OmmKey key);
};

// The set of a record, or empty with the reason in `problem`: a
// MEAN_ELEMENT_THEORY other than SGP4, an EPHEMERIS_TYPE above 3 (4 is
// SGP4-XP), a missing key, a value that is not a number, an epoch that is
// not an ISO time, e outside [0, 1), a mean motion outside (0, 20) rev/day,
// an inclination outside [0, 180] or another angle outside [0, 360]
// degrees. Decimal values convert as their text says, with no other loss.
std::optional<sgp4::TwoLineElements> elementsOfOmm(const OmmFields& fields, std::string& problem);

// "NORAD_CAT_ID 115544" when the record names a valid number, else empty:
// what a warning adds to say which record it is.
std::string ommRecordLabel(const OmmFields& fields);

}  // namespace korvel::elements_io
