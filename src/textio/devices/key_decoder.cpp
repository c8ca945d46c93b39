#include "textio/devices/key_decoder.h"

#include "textio/devices/code_page.h"

namespace korvel {

namespace {

// A parameter run longer than this is no sequence a terminal sends: it is
// dropped so that the pending bytes stay small.
constexpr std::size_t LONGEST_SEQUENCE = 32;

std::string keyOfFinal(char c) {
  switch (c) {
    case 'A':
      return keys::UP;
    case 'B':
      return keys::DOWN;
    case 'C':
      return keys::RIGHT;
    case 'D':
      return keys::LEFT;
    case 'H':
      return keys::HOME;
    case 'F':
      return keys::END;
    default:
      return {};
  }
}

// The "ESC [ n ~" keys by their first parameter.
std::string keyOfTilde(int first) {
  switch (first) {
    case 1:
    case 7:
      return keys::HOME;
    case 2:
      return keys::INSERT;
    case 3:
      return keys::DELETE;
    case 4:
    case 8:
      return keys::END;
    default:
      return {};
  }
}

// An Escape sequence at the start of `p`: false when it is not complete
// yet; else its length and key (empty for a sequence the program has no key
// for).
bool escapeSequence(std::string_view p, std::size_t& length, std::string& key) {
  const std::size_t n = p.size();
  if (n < 2) return false;
  const char kind = p[1];
  if (kind == 'O') {  // SS3: one final byte
    if (n < 3) return false;
    length = 3;
    key = keyOfFinal(p[2]);
    return true;
  }
  if (kind != '[') {  // Escape then another key (Alt+key, or Escape twice)
    length = 1;
    key = keys::ESCAPE;
    return true;
  }
  // CSI: parameter bytes, then the final byte; the first parameter tells
  // the "~" keys apart.
  std::size_t j = 2;
  int first = 0;
  bool inFirst = true;
  while (j < n && static_cast<unsigned char>(p[j]) >= 0x20 &&
         static_cast<unsigned char>(p[j]) < 0x40) {
    if (p[j] >= '0' && p[j] <= '9') {
      if (inFirst && first < 1000) first = first * 10 + (p[j] - '0');
    } else {
      inFirst = false;
    }
    ++j;
    if (j > LONGEST_SEQUENCE) {
      length = j;
      key.clear();
      return true;
    }
  }
  if (j >= n) return false;
  length = j + 1;
  key = p[j] == '~' ? keyOfTilde(first) : keyOfFinal(p[j]);
  return true;
}

// Turns the pending bytes into keys. With `asTheyStand`, an unfinished
// sequence is not waited for: a cut Escape sequence is the Escape key and
// the bytes after it, an unfinished UTF-8 character is dropped.
void decodePending(KeyDecoder& d, bool asTheyStand, KeyQueue& keys) {
  const std::string_view p = d.pending;
  const std::size_t n = p.size();
  std::size_t i = 0;
  bool afterReturn = d.afterReturn;
  while (i < n) {
    const auto b = static_cast<unsigned char>(p[i]);
    std::size_t length = 1;
    if (b == 0x1b) {
      std::string key;
      if (escapeSequence(p.substr(i), length, key)) {
        if (!key.empty()) keys.waiting.push_back(std::move(key));
      } else if (asTheyStand) {
        keys.waiting.push_back(keys::ESCAPE);
        length = 1;
      } else {
        break;
      }
    } else if (b >= 0x80) {
      const Utf8Step step = utf8Step(p.substr(i));
      if (step.status == Utf8Status::Unfinished && !asTheyStand) break;
      length = step.length;
      // A typed character is a key when code page 437 has it; an overlong
      // form of an ASCII byte is not.
      if (step.status == Utf8Status::Whole && step.codePoint >= 0x80)
        if (const int code = cp437CodeOf(step.codePoint))
          keys.waiting.emplace_back(1, static_cast<char>(code));
    } else if (b == '\r') {
      keys.waiting.push_back(keys::ENTER);
    } else if (b == '\n') {
      if (!afterReturn) keys.waiting.push_back(keys::ENTER);  // "\r\n" is one Enter
    } else if (b == 127 || b == 8) {
      keys.waiting.push_back(keys::BACKSPACE);
    } else if (b == '\t') {
      keys.waiting.push_back(keys::TAB);
    } else if (b == 3) {
      keys.waiting.push_back(keys::CTRL_C);
    } else if (b >= 32) {
      keys.waiting.emplace_back(1, static_cast<char>(b));
    }  // other control bytes are not keys of the program
    i += length;
    afterReturn = p[i - 1] == '\r';
  }
  d.afterReturn = afterReturn;
  d.pending.erase(0, i);
}

}  // namespace

Utf8Step utf8Step(std::string_view bytes) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b < 0x80) return {Utf8Status::Whole, 1, b};
  if (b < 0xC0) return {};  // a continuation byte without its lead
  const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= bytes.size()) return {Utf8Status::Unfinished, bytes.size(), 0};
    const auto t = static_cast<unsigned char>(bytes[k]);
    if ((t & 0xC0) != 0x80) return {};
    c = (c << 6) | (t & 0x3Fu);
  }
  return {Utf8Status::Whole, length, c};
}

void decodeKeys(KeyDecoder& decoder, std::string_view bytes, KeyQueue& keys) {
  decoder.pending.append(bytes);
  decodePending(decoder, false, keys);
}

void decodeQuiet(KeyDecoder& decoder, std::chrono::nanoseconds quiet, KeyQueue& keys) {
  if (!decoder.pending.empty() && quiet >= ESCAPE_WAIT) decodePending(decoder, true, keys);
}

void resetDecoder(KeyDecoder& decoder) {
  decoder.pending.clear();
  decoder.afterReturn = false;
}

void decodeTypedText(std::string_view utf8, KeyQueue& keys) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Step step = utf8Step(utf8.substr(i));
    if (step.status == Utf8Status::Unfinished) break;
    i += step.length;
    if (step.status != Utf8Status::Whole || (step.length > 1 && step.codePoint < 0x80)) continue;
    if (const int code = cp437CodeOf(step.codePoint))
      keys.waiting.emplace_back(1, static_cast<char>(code));
  }
}

}  // namespace korvel
