#include "passes/inputs/two_line_pieces.h"

#include <algorithm>

#include "passes/search/parallel_for.h"

namespace korvel::passes {

namespace {

using sgp4::TwoLineKind;
using sgp4::twoLineKindOf;

struct Piece {
  std::string_view text;
  int linesBefore = 0;
};

// Cuts after a line 1 and line 2 pair once a piece has grown to `size`.
// Lines end with CR LF, LF or a lone CR, as the reader counts them.
std::vector<Piece> piecesOf(std::string_view text, std::size_t size) {
  std::vector<Piece> pieces;
  std::size_t start = 0, at = 0;
  int line = 0, startLine = 0;
  TwoLineKind last = TwoLineKind::Nothing, beforeLast = TwoLineKind::Nothing;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view content = text.substr(at, end - at);
    ++line;
    const TwoLineKind kind = twoLineKindOf(content);
    if (kind != TwoLineKind::Nothing) {
      beforeLast = last;
      last = kind;
    }
    if (end == text.size()) break;
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (at - start >= size && beforeLast == TwoLineKind::First && last == TwoLineKind::Second) {
      pieces.push_back({text.substr(start, at - start), startLine});
      start = at;
      startLine = line;
      last = beforeLast = TwoLineKind::Nothing;
    }
  }
  if (start < text.size() || pieces.empty()) pieces.push_back({text.substr(start), startLine});
  return pieces;
}

}  // namespace

// After a pair the reader holds nothing of what came before (the name it
// keeps is the line before a line 1), so a piece that begins there reads
// as it would within the whole text.
void readTwoLinePieces(std::string_view text, std::size_t pieceSize, unsigned threads,
                       const std::function<void(sgp4::TwoLineText&&)>& take) {
  const std::vector<Piece> pieces = piecesOf(text, pieceSize);
  const std::size_t batch = std::max(1u, threads);
  for (std::size_t first = 0; first < pieces.size(); first += batch) {
    std::vector<sgp4::TwoLineText> read(std::min(batch, pieces.size() - first));
    parallelFor(read.size(), threads, [&](std::size_t i) {
      read[i] = sgp4::readTwoLineText(pieces[first + i].text);
      for (sgp4::TwoLineWarning& w : read[i].warnings) w.line += pieces[first + i].linesBefore;
    });
    for (sgp4::TwoLineText& piece : read) take(std::move(piece));
  }
}

std::vector<sgp4::TwoLineText> readTwoLinePieces(std::string_view text, std::size_t pieceSize,
                                                 unsigned threads) {
  std::vector<sgp4::TwoLineText> read;
  readTwoLinePieces(text, pieceSize, threads,
                    [&](sgp4::TwoLineText&& piece) { read.push_back(std::move(piece)); });
  return read;
}

std::size_t firstLineCount(std::string_view text) {
  std::size_t count = 0, at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (twoLineKindOf(text.substr(at, end - at)) == TwoLineKind::First) ++count;
    at = end + 1;
  }
  return count;
}

}  // namespace korvel::passes
