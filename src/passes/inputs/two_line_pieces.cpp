#include "passes/inputs/two_line_pieces.h"

#include <algorithm>

#include "passes/search/parallel_for.h"

namespace korvel::passes {

namespace {

using sgp4::TwoLineKind;
using sgp4::twoLineKindOf;

constexpr std::size_t NONE = std::string_view::npos;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Where the line that begins at `at` ends: its first line-end byte, or the
// end of the text.
std::size_t lineEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  return at;
}

// The start of the line after the line end at `end`: CR LF, LF or a lone CR.
std::size_t afterLineEnd(std::string_view text, std::size_t end) {
  return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// The first start of a line at or after `at` (the middle of a CR LF is none).
std::size_t lineStartFrom(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return std::min(at, text.size());
  const char before = text[at - 1];
  if (before == '\n' || (before == '\r' && text[at] != '\n')) return at;
  const std::size_t end = lineEnd(text, at);
  return end == text.size() ? end : afterLineEnd(text, end);
}

// Just after the first line 1 and line 2 pair whose line 1 starts in
// [from, limit) (blank lines may part them) and after which no byte-order
// mark stands, where the reader holds nothing of what came before; NONE
// when no pair is there or nothing follows it.
std::size_t cutAfter(std::string_view text, std::size_t from, std::size_t limit) {
  TwoLineKind last = TwoLineKind::Nothing;
  for (std::size_t at = lineStartFrom(text, from); at < text.size();) {
    if (at >= limit && last != TwoLineKind::First) return NONE;
    const std::size_t end = lineEnd(text, at);
    if (end == text.size()) return NONE;
    const std::size_t next = afterLineEnd(text, end);
    const TwoLineKind kind = twoLineKindOf(text.substr(at, end - at));
    // The reader drops a byte-order mark only at the start of its text: no
    // piece may begin with one.
    if (kind == TwoLineKind::Second && last == TwoLineKind::First &&
        text.substr(next, BYTE_ORDER_MARK.size()) != BYTE_ORDER_MARK)
      return next;
    if (kind != TwoLineKind::Nothing) {
      if (at >= limit) return NONE;
      last = kind;
    }
    at = next;
  }
  return NONE;
}

// Counts the piece's line ends and its line 1s (`atStart`: it begins the
// file, where a byte-order mark may stand before the first line).
std::size_t countLines(TwoLinePiece& piece, bool atStart) {
  const std::string_view text = piece.text;
  std::size_t ends = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = lineEnd(text, at);
    std::string_view content = text.substr(at, end - at);
    if (atStart && at == 0 && content.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
      content.remove_prefix(BYTE_ORDER_MARK.size());
    if (twoLineKindOf(content) == TwoLineKind::First) ++piece.firstLines;
    if (end == text.size()) break;
    ++ends;
    at = afterLineEnd(text, end);
  }
  return ends;
}

}  // namespace

// Each stretch of `pieceSize` bytes after the first looks for a pair whose
// line 1 starts in it and cuts after the first; a stretch without one
// joins the piece before it. After a pair the reader holds nothing of what
// came before (the name it keeps is the line before a line 1), so a piece
// that begins there reads as it would within the whole text.
std::vector<TwoLinePiece> twoLinePiecesOf(std::string_view text, std::size_t pieceSize,
                                          unsigned threads) {
  const std::size_t size = std::max<std::size_t>(pieceSize, 1);
  const std::size_t stretches = std::max<std::size_t>(1, (text.size() + size - 1) / size);
  std::vector<std::size_t> cuts(stretches, NONE);
  cuts[0] = 0;
  parallelFor(stretches - 1, threads, [&](std::size_t k) {
    const std::size_t from = (k + 1) * size;
    cuts[k + 1] = cutAfter(text, from, from + size);
  });
  std::vector<TwoLinePiece> pieces;
  std::size_t start = 0;
  for (std::size_t k = 1; k <= stretches; ++k) {
    const std::size_t cut = k < stretches ? cuts[k] : text.size();
    if (cut == NONE || cut <= start || (cut == text.size() && k < stretches)) continue;
    pieces.push_back({text.substr(start, cut - start)});
    start = cut;
  }
  if (pieces.empty()) pieces.push_back({text});
  std::vector<std::size_t> ends(pieces.size(), 0);
  parallelFor(pieces.size(), threads,
              [&](std::size_t i) { ends[i] = countLines(pieces[i], i == 0); });
  std::size_t before = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    pieces[i].linesBefore = static_cast<int>(before);
    before += ends[i];
  }
  return pieces;
}

sgp4::TwoLineText readTwoLinePiece(const TwoLinePiece& piece) {
  sgp4::TwoLineText read = sgp4::readTwoLineText(piece.text);
  for (sgp4::TwoLineWarning& w : read.warnings) w.line += piece.linesBefore;
  return read;
}

std::vector<sgp4::TwoLineText> readTwoLinePieces(std::string_view text, std::size_t pieceSize,
                                                 unsigned threads) {
  const std::vector<TwoLinePiece> pieces = twoLinePiecesOf(text, pieceSize, threads);
  std::vector<sgp4::TwoLineText> read(pieces.size());
  parallelFor(pieces.size(), threads,
              [&](std::size_t i) { read[i] = readTwoLinePiece(pieces[i]); });
  return read;
}

std::size_t firstLineCount(std::string_view text) {
  std::size_t count = 0;
  for (const TwoLinePiece& p : twoLinePiecesOf(text, text.size() + 1, 1)) count += p.firstLines;
  return count;
}

}  // namespace korvel::passes
