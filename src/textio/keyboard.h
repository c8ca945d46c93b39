// The keyboard queue: keys as text, a printable key as its one character, a
// function or cursor key as code 0 followed by its scan code.
#pragma once

#include <deque>
#include <string>

namespace korvel {

namespace keys {
inline const std::string ENTER = "\r";
inline const std::string BACKSPACE = "\b";
inline const std::string TAB = "\t";
inline const std::string ESCAPE = "\x1b";
inline const std::string CTRL_C = "\x03";
inline const std::string CTRL_BREAK = std::string("\0\0", 2);
inline const std::string HOME = std::string("\0G", 2);
inline const std::string UP = std::string("\0H", 2);
inline const std::string LEFT = std::string("\0K", 2);
inline const std::string RIGHT = std::string("\0M", 2);
inline const std::string END = std::string("\0O", 2);
inline const std::string DOWN = std::string("\0P", 2);
inline const std::string INSERT = std::string("\0R", 2);
inline const std::string DELETE = std::string("\0S", 2);
}  // namespace keys

struct KeyQueue {
  std::deque<std::string> waiting;
};

// Splits plain text into one key per character (for scripts and tests).
void typeText(KeyQueue& q, std::string_view text);

}  // namespace korvel
