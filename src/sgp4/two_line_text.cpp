// A whole two-line element file: its lines, which of them pair into sets,
// the optional name line before each set, and a warning for each set that
// cannot be read.
#include <cstddef>

#include "sgp4/two_line_elements.h"

namespace korvel::sgp4 {
namespace {

struct NumberedLine {
  int number = 0;  // 1-based line number in the file
  std::string_view text;
};

// The lines that carry something: CR LF, LF or a lone CR end a line; blank
// lines and "#" comment lines are left out.
std::vector<NumberedLine> meaningfulLines(std::string_view text) {
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
    text.remove_prefix(BYTE_ORDER_MARK.size());
  std::vector<NumberedLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    ++number;
    if (twoLineKindOf(line) != TwoLineKind::Nothing) lines.push_back({number, line});
    if (end == std::string_view::npos) break;
    const std::size_t next =
        end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    text.remove_prefix(next);
  }
  return lines;
}

bool looksLikeLine(std::string_view line, char which) {
  return twoLineKindOf(line) == (which == '1' ? TwoLineKind::First : TwoLineKind::Second);
}

// The name of a set from the line before it: blanks trimmed, and the "0 "
// that three-line files put in front of the name removed.
std::string_view nameOf(std::string_view line) {
  if (line.size() > 2 && line[0] == '0' && line[1] == ' ') line.remove_prefix(2);
  return line;
}

}  // namespace

TwoLineKind twoLineKindOf(std::string_view line) {
  if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
    return TwoLineKind::Nothing;
  if (line.size() > 24 && line[1] == ' ' && line[0] == '1') return TwoLineKind::First;
  if (line.size() > 24 && line[1] == ' ' && line[0] == '2') return TwoLineKind::Second;
  return TwoLineKind::Other;
}

TwoLineText readTwoLineText(std::string_view text) {
  const std::vector<NumberedLine> lines = meaningfulLines(text);
  TwoLineText result;
  std::string_view name;  // the last line that was neither a line 1 nor a line 2
  const auto warn = [&](int line, std::string reason) {
    result.warnings.push_back({line, std::move(reason)});
    name = {};
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const NumberedLine& line = lines[i];
    const NumberedLine* next = i + 1 < lines.size() ? &lines[i + 1] : nullptr;
    const NumberedLine* afterNext = i + 2 < lines.size() ? &lines[i + 2] : nullptr;
    if (line.text[0] == '1' && next && looksLikeLine(next->text, '2') &&
        (line.text.size() > 1 && line.text[1] == ' ')) {
      std::string problem;
      if (auto set = parseTwoLineElements(nameOf(name), line.text, next->text, &problem))
        result.sets.push_back(std::move(*set));
      else
        result.warnings.push_back({line.number, std::move(problem)});
      name = {};
      ++i;
    } else if (looksLikeLine(line.text, '2') && next && looksLikeLine(next->text, '1') &&
               !(afterNext && looksLikeLine(afterNext->text, '2'))) {
      warn(line.number, "line 2 comes before its line 1");
      ++i;
    } else if (looksLikeLine(line.text, '1')) {
      warn(line.number, "line 1 is not followed by a line 2");
    } else if (looksLikeLine(line.text, '2')) {
      warn(line.number, "line 2 has no line 1 before it");
    } else {
      name = line.text;
    }
  }
  return result;
}

}  // namespace korvel::sgp4
