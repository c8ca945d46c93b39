// Large two-line files read on several threads: the text is cut where a
// reader starts afresh, and the pieces are read apart.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "sgp4/two_line_elements.h"

namespace korvel::passes {

// A stretch of a two-line file's text that reads on its own as it does
// within the whole: it begins at the start or just after a line 1 and
// line 2 pair.
struct TwoLinePiece {
  std::string_view text;
  int linesBefore = 0;         // the file's lines before it
  std::size_t firstLines = 0;  // its lines that are a line 1 to the reader
};

// The text cut into pieces of about `pieceSize` bytes (a piece grows past it
// where no pair ends), found and counted on `threads` threads. Lines end
// with CR LF, LF or a lone CR, as the reader counts them; a byte-order mark
// before the first line 1 does not hide it.
std::vector<TwoLinePiece> twoLinePiecesOf(std::string_view text, std::size_t pieceSize,
                                          unsigned threads);

// One piece read: sgp4::readTwoLineText of its text, the warnings with the
// file's line numbers.
sgp4::TwoLineText readTwoLinePiece(const TwoLinePiece& piece);

// A two-line file's text read in pieces on `threads` threads: one after
// the other the pieces hold the same sets and warnings (with the file's line
// numbers) as sgp4::readTwoLineText of the whole text.
std::vector<sgp4::TwoLineText> readTwoLinePieces(std::string_view text, std::size_t pieceSize,
                                                 unsigned threads);

// The lines of `text` that are a line 1 to the reader: no file holds more
// sets than that.
std::size_t firstLineCount(std::string_view text);

}  // namespace korvel::passes
