// Typed bytes to the program's keys: printable ASCII as itself, UTF-8
// characters through code page 437, Enter, Backspace, Tab, Ctrl-C, Escape,
// and the cursor and editing keys that terminals send as Escape sequences.
// A pure unit: no clock and no file descriptors; the caller hands over the
// bytes it read and says how long the input has been quiet.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "textio/keyboard.h"

namespace korvel {

// An Escape byte with nothing after it for this long is the Escape key, and
// an unfinished UTF-8 character is given up.
inline constexpr std::chrono::milliseconds ESCAPE_WAIT{50};

struct KeyDecoder {
  std::string pending;       // bytes that do not make a whole key yet
  bool afterReturn = false;  // the last byte taken was a carriage return
};

// Takes typed bytes; the keys they complete join the queue. An unfinished
// Escape sequence or UTF-8 character stays pending.
void decodeKeys(KeyDecoder& decoder, std::string_view bytes, KeyQueue& keys);
// Nothing has come for `quiet`: from ESCAPE_WAIT on, the pending bytes are
// taken as they stand (a lone Escape is the Escape key).
void decodeQuiet(KeyDecoder& decoder, std::chrono::nanoseconds quiet, KeyQueue& keys);
// Forgets the pending bytes (input that is to be ignored).
void resetDecoder(KeyDecoder& decoder);

// One UTF-8 character at the start of `bytes` (not empty).
enum class Utf8Status { Whole, Malformed, Unfinished };
struct Utf8Step {
  Utf8Status status = Utf8Status::Malformed;
  std::size_t length = 1;  // bytes taken; for Malformed the one bad byte
  char32_t codePoint = 0;  // for Whole
};
Utf8Step utf8Step(std::string_view bytes);

// The keys of text a window system hands over in UTF-8: each character that
// code page 437 has; malformed bytes and other characters are skipped.
void decodeTypedText(std::string_view utf8, KeyQueue& keys);

}  // namespace korvel
