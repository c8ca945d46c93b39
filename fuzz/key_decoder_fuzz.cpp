// Fuzzes the decoder of typed bytes. Beside "no crash": the keys do not
// depend on how the bytes are cut into reads; every key is one the program
// knows; the pending bytes stay few and are gone after the Escape wait; a
// window's text gives only characters of the code page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "textio/devices/key_decoder.h"

namespace {

using namespace korvel;

void require(bool condition) {
  if (!condition) std::abort();
}

bool isCharacterKey(const std::string& k) {
  if (k.size() != 1) return false;
  const auto c = static_cast<unsigned char>(k[0]);
  return (c >= 32 && c < 127) || c >= 128;
}

bool isKnownKey(const std::string& k) {
  if (isCharacterKey(k)) return true;
  for (const std::string* known : {&keys::ENTER, &keys::BACKSPACE, &keys::TAB, &keys::ESCAPE,
                                   &keys::CTRL_C, &keys::HOME, &keys::UP, &keys::LEFT, &keys::RIGHT,
                                   &keys::END, &keys::DOWN, &keys::INSERT, &keys::DELETE})
    if (k == *known) return true;
  return false;
}

// The longest a pending run can be: an Escape sequence just short of being
// dropped as a runaway.
constexpr std::size_t MOST_PENDING = 32;

// Keys of `bytes` fed in pieces of the sizes a small generator seeded by
// `seed` gives (0: all at once), then the Escape wait.
std::deque<std::string> decodeInPieces(std::string_view bytes, unsigned seed) {
  KeyDecoder d;
  KeyQueue q;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t piece = bytes.size() - at;
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      piece = std::min<std::size_t>(piece, 1 + (seed >> 16) % 9);
    }
    decodeKeys(d, bytes.substr(at, piece), q);
    require(d.pending.size() <= MOST_PENDING);
    at += piece;
  }
  decodeQuiet(d, ESCAPE_WAIT, q);
  require(d.pending.empty());
  return q.waiting;
}

// Typed input comes in short bursts; longer inputs only slow the search.
constexpr std::size_t LONGEST_INPUT = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  size = std::min(size, LONGEST_INPUT + 1);
  const unsigned seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::deque<std::string> whole = decodeInPieces(bytes, 0);
  for (const std::string& k : whole) require(isKnownKey(k));
  require(decodeInPieces(bytes, seed + 1) == whole);

  // Pauses anywhere (here after every byte whose low bits match the seed)
  // still give known keys only and leave nothing pending.
  KeyDecoder d;
  KeyQueue q;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    decodeKeys(d, bytes.substr(i, 1), q);
    if ((static_cast<unsigned char>(bytes[i]) & 7u) == (seed & 7u)) decodeQuiet(d, ESCAPE_WAIT, q);
  }
  decodeQuiet(d, ESCAPE_WAIT, q);
  require(d.pending.empty());
  for (const std::string& k : q.waiting) require(isKnownKey(k));

  KeyQueue text;
  decodeTypedText(bytes, text);
  for (const std::string& k : text.waiting) require(isCharacterKey(k));
  return 0;
}
