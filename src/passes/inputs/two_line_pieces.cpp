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

struct Pieces {
  std::vector<Piece> pieces;
  std::size_t firstLines = 0;  // the lines that are a line 1 to the reader
};

// Cuts after a line 1 and line 2 pair once a piece has grown to `size`, and
// counts the line 1s on the way (a byte-order mark before the first one too).
// Lines end with CR LF, LF or a lone CR, as the reader counts them.
Pieces piecesOf(std::string_view text, std::size_t size) {
  Pieces out;
  std::vector<Piece>& pieces = out.pieces;
  std::size_t start = 0, at = 0;
  int line = 0, startLine = 0;
  TwoLineKind last = TwoLineKind::Nothing, beforeLast = TwoLineKind::Nothing;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view content = text.substr(at, end - at);
    ++line;
    const TwoLineKind kind = twoLineKindOf(content);
    const bool marked = at == 0 && content.substr(0, 3) == "\xEF\xBB\xBF";
    if ((marked ? twoLineKindOf(content.substr(3)) : kind) == TwoLineKind::First) ++out.firstLines;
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
  return out;
}

}  // namespace

// After a pair the reader holds nothing of what came before (the name it
// keeps is the line before a line 1), so a piece that begins there reads
// as it would within the whole text.
void readTwoLinePieces(std::string_view text, std::size_t pieceSize, unsigned threads,
                       const std::function<void(std::size_t)>& room,
                       const std::function<void(sgp4::TwoLineText&&)>& take) {
  const Pieces cut = piecesOf(text, pieceSize);
  const std::vector<Piece>& pieces = cut.pieces;
  if (room) room(cut.firstLines);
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
  readTwoLinePieces(text, pieceSize, threads, nullptr,
                    [&](sgp4::TwoLineText&& piece) { read.push_back(std::move(piece)); });
  return read;
}

std::size_t firstLineCount(std::string_view text) {
  return piecesOf(text, text.size() + 1).firstLines;
}

}  // namespace korvel::passes
