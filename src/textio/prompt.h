// Prompts: one line of console input edited in place, taken as one answer.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

struct Pc;

// Prompt text, "? ", one edited line from the keyboard, taken as one answer
// ("Redo from start" and the prompt again when more than one item).
std::string promptLine(Pc& pc, std::string_view prompt);
// The edited line of the console, without the item rules (at most 255).
std::string editLine(Pc& pc);

}  // namespace korvel
