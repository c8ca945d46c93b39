// The table the program is built with (data/earth_orientation.txt, made by
// tools/earth_orientation_table.py from IERS data): UT1-UTC at 0h UTC of
// consecutive days in units of 0.1 ms, and the leap seconds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel::passes {

struct BuiltInLeap {
  std::int32_t mjd;          // from 0h UTC of this day (Modified Julian Date)
  std::int32_t taiMinusUtc;  // seconds
};

extern const BuiltInLeap BUILT_IN_LEAPS[];
extern const std::size_t BUILT_IN_LEAP_COUNT;
extern const std::int32_t BUILT_IN_FIRST_MJD;
extern const std::int16_t BUILT_IN_UT1_UTC[];
extern const std::size_t BUILT_IN_DAY_COUNT;

}  // namespace korvel::passes
