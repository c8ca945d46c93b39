// Two-line sets and edits of them shared by the tests of the reader.
#pragma once

#include <initializer_list>
#include <string>

#include "sgp4/two_line_elements.h"

namespace korvel::sgp4 {

inline const std::string VANGUARD_1 =
    "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753";
inline const std::string VANGUARD_2 =
    "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667";
inline const std::string ISS_1 =
    "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993";
inline const std::string ISS_2 =
    "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106";

// `line` with the columns from `column` on replaced by `text` and the
// checksum in column 69 made right again.
inline std::string edited(std::string line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
  line[68] = char('0' + lineChecksum(line));
  return line;
}

inline std::string joined(std::initializer_list<std::string> lines, const std::string& end) {
  std::string text;
  for (const std::string& l : lines) text += l + end;
  return text;
}

}  // namespace korvel::sgp4
