// Large two-line files read on several threads: the text is cut where a
// reader starts afresh, and the pieces are read apart.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "sgp4/two_line_elements.h"

namespace korvel::passes {

// A two-line file's text read in pieces of about `pieceSize` bytes, each
// ending just after a line 1 and line 2 pair: one after the other the pieces
// hold the same sets and warnings (with the file's line numbers) as
// sgp4::readTwoLineText of the whole text, for any number of threads.
std::vector<sgp4::TwoLineText> readTwoLinePieces(std::string_view text, std::size_t pieceSize,
                                                 unsigned threads);

// The same pieces handed to `take` in order as they are read, `threads`
// at a time, so that only those are held at once. Before the first, `room`
// (if given) has firstLineCount(text), counted while the text is cut.
void readTwoLinePieces(std::string_view text, std::size_t pieceSize, unsigned threads,
                       const std::function<void(std::size_t)>& room,
                       const std::function<void(sgp4::TwoLineText&&)>& take);

// The lines of `text` that are a line 1 to the reader: no file holds more
// sets than that.
std::size_t firstLineCount(std::string_view text);

}  // namespace korvel::passes
