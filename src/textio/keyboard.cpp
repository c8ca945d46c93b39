/*
 * Queues every byte as its own key, splitting two-byte extended codes.
 */
#include "textio/keyboard.h"

namespace korvel {

void typeText(KeyQueue& q, std::string_view text) {
  for (char c : text) q.waiting.emplace_back(1, c);
}

}  // namespace korvel
