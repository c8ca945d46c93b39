// How far an element set's epoch may lie from the moment it is used for
// before its predictions are far off. Both programs warn past these.
#pragma once

namespace korvel {

// An epoch more than this many days before the moment: the set is too old.
inline constexpr double MAX_ELEMENT_AGE_DAYS = 14;
// An epoch more than this many days after the moment: dated too far ahead.
inline constexpr double MAX_EPOCH_AHEAD_DAYS = 1;

}  // namespace korvel
