# Turns data/earth_orientation.txt (tools/earth_orientation_table.py) into a
# C++ source of two arrays, so the program carries the table without
# reading or parsing anything at run time.
#   cmake -DINPUT=... -DOUTPUT=... -P embed_earth_orientation.cmake
file(STRINGS "${INPUT}" lines REGEX "^(leap|day) ")
set(leaps "")
set(days "")
set(first "")
set(next "")
foreach(line IN LISTS lines)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(POP_FRONT fields kind number)
  if(kind STREQUAL "leap")
    string(APPEND leaps "    {${number}, ${fields}},\n")
  else()
    if(first STREQUAL "")
      set(first ${number})
      set(next ${number})
    endif()
    if(NOT number EQUAL next)
      message(FATAL_ERROR "${INPUT}: day ${number} follows day ${next}")
    endif()
    list(LENGTH fields count)
    math(EXPR next "${next} + ${count}")
    list(JOIN fields ", " values)
    string(APPEND days "    ${values},\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "// Made from data/earth_orientation.txt by cmake/embed_earth_orientation.cmake.
#include \"geo/earth_orientation_data.h\"

namespace korvel::passes {

const BuiltInLeap BUILT_IN_LEAPS[] = {
${leaps}};
const std::size_t BUILT_IN_LEAP_COUNT = sizeof BUILT_IN_LEAPS / sizeof BUILT_IN_LEAPS[0];
const std::int32_t BUILT_IN_FIRST_MJD = ${first};
const std::int16_t BUILT_IN_UT1_UTC[] = {
${days}};
const std::size_t BUILT_IN_DAY_COUNT = sizeof BUILT_IN_UT1_UTC / sizeof BUILT_IN_UT1_UTC[0];

}  // namespace korvel::passes
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
