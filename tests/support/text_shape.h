// Whether a text has a shape: '9' stands for a decimal digit, 'F' for a hex
// digit (capitals), every other character for itself.
#pragma once

#include <cctype>
#include <string_view>

namespace korvel::testing {

inline bool hasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (shape[i] == '9'   ? !std::isdigit(c)
        : shape[i] == 'F' ? !(std::isdigit(c) || (c >= 'A' && c <= 'F'))
                          : text[i] != shape[i])
      return false;
  }
  return true;
}

}  // namespace korvel::testing
