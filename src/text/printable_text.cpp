/*
 * Decides byte by byte what may be shown or put into a quoted string. utf8Length judges the bytes
 * at one position; printable and escapedString walk a text with it, moving on by the length it
 * gives or by one byte after a 0, so both loops end on any input. inQuotes builds on printable.
 * Nothing is kept between calls.
 */
#include "text/printable_text.h"

#include <algorithm>
#include <cstdio>

namespace korvel::passes {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) return 1;
  int length = 0;
  unsigned minimum = 0;
  unsigned value = 0;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, minimum = 0x80, value = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, minimum = 0x800, value = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, minimum = 0x10000, value = c & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < static_cast<std::size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if (!continuation(b)) return 0;
    // E2 82 AC gives 0x2, then 0x82, then 0x20AC; that is not below the minimum 0x800, so the
    // length is 3.
    value = (value << 6) | (b & 0x3Fu);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  return length;
}

std::string printable(std::string_view text) {
  // Plain ASCII, as nearly every name is, stands as it is.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (plain) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const int length = utf8Length(text.substr(i));
    const auto c = static_cast<unsigned char>(text[i]);
    if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
      out += '?';
      // Only the bad byte is skipped, so a good character right after it is kept: E2 41 becomes
      // "?A".
      ++i;
      continue;
    }
    // C1 control characters (U+0080 to U+009F) act on terminals too.
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += '?';
      i += 2;
      continue;
    }
    out.append(text.substr(i, static_cast<std::size_t>(length)));
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Counts the bytes that begin a character; a wide or combining character still counts as one.
std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text)
    if (!continuation(static_cast<unsigned char>(c))) ++width;
  return width;
}

std::string inQuotes(std::string_view text, std::size_t longest) {
  // The cut may fall inside a character. Cleaning after the cut turns the leftover bytes into "?",
  // where the other order could leave half a character.
  std::string shown = printable(text.substr(0, longest));
  if (text.size() > longest) shown += "...";
  return "'" + shown + "'";
}

std::string escapedString(std::string_view text, StringEscapes escapes) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Without validUtf8 each byte is a step of its own, and bytes from 0x80 on are copied
    // unchanged.
    const int length = escapes.validUtf8 ? utf8Length(text.substr(i)) : 1;
    if (length == 0) {
      out += "\\ufffd";  // a byte that is not UTF-8
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Six characters and the closing null fit, as c is at most 0x7F here.
      char escape[8];
      std::snprintf(escape, sizeof escape, escapes.upperHex ? "\\u%04X" : "\\u%04x", c);
      out += escape;
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(length)));
    }
    i += static_cast<std::size_t>(length);
  }
  return out + "\"";
}

}  // namespace korvel::passes
