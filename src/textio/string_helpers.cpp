/*
 * Each helper builds a new string from the views it is given and leaves its input alone. Counts
 * and positions are checked for negative or zero values first, because the casts to size_t would
 * turn them into huge ones. Lengths beyond the end of the text are no error and simply give what
 * is there.
 */
#include "textio/string_helpers.h"

#include <algorithm>

#include "textio/run_time_error.h"

namespace korvel {

std::string capitalise(std::string_view s) {
  std::string out(s);
  // Bytes outside a to z, accented letters included, stay as they are.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string trimLeft(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string trimRight(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string blanks(int n) {
  if (n < 0) raiseError(errors::ILLEGAL_FUNCTION_CALL);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string left(std::string_view s, int n) {
  if (n < 0) raiseError(errors::ILLEGAL_FUNCTION_CALL);
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string right(std::string_view s, int n) {
  if (n < 0) raiseError(errors::ILLEGAL_FUNCTION_CALL);
  // Without this limit the subtraction below would wrap when n exceeds the length.
  const std::size_t count = std::min(s.size(), static_cast<std::size_t>(n));
  return std::string(s.substr(s.size() - count));
}

std::string middle(std::string_view s, int start, int length) {
  if (start < 1 || length < 0) raiseError(errors::ILLEGAL_FUNCTION_CALL);
  const auto from = static_cast<std::size_t>(start - 1);
  // substr throws for a start beyond the end. Start 4, length 9 of "HELLO" gives "LO".
  if (from >= s.size()) return {};
  return std::string(s.substr(from, static_cast<std::size_t>(length)));
}

int find(std::string_view s, std::string_view t) {
  // An empty s gives 0 even for an empty t, whereas an empty t in other text is found at 1.
  if (s.empty()) return 0;
  const std::size_t at = s.find(t);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int compare(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Compared as unsigned, so codes from 128 up sort after the ASCII letters.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace korvel
