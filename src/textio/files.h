// Sequential text files in the current directory, opened by name. Every
// failure ends the program with the run-time error that names it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct InputFile {
  std::string name;
  std::vector<char> bytes;  // the whole file, read at open
  std::size_t position = 0;
};

// Opens a file for reading; it must exist.
InputFile openInput(std::string_view name);
// True when nothing is left or the next byte is 26 (Ctrl-Z).
bool atEnd(const InputFile& f);
// The next line (line reading rules of the text rules); "Input past end of
// file" when nothing is left.
std::string readLine(InputFile& f);
// The same rules over bytes in memory (for parsers and fuzzing).
InputFile inputFromBytes(std::string_view name, std::string_view bytes);

struct OutputFile {
  std::string name;
  std::FILE* handle = nullptr;
  // Atomic replacement: bytes go to a temporary file in the same directory,
  // renamed over `name` when the file is closed.
  std::string temporaryName;
  int column = 1;  // print column, for the print layout rules
  bool open() const { return handle != nullptr; }
};

// Creates or empties a file for writing.
OutputFile openOutput(std::string_view name);
// Writes to a temporary file that replaces `name` only at closeOutput.
OutputFile openOutputReplacing(std::string_view name);
void writeBytes(OutputFile& f, std::string_view bytes);
void flushOutput(OutputFile& f);
// Flushes, closes and (for a replacing file) renames into place.
void closeOutput(OutputFile& f);
// Closes without keeping a replacing file's new contents (on errors).
void abandonOutput(OutputFile& f) noexcept;

}  // namespace korvel
