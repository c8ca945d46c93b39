// Sequential text files in the current directory, opened by name. Every
// failure ends the program with the run-time error that names it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// An open file descriptor, closed when its owner goes.
struct FileDescriptor {
  int fd = -1;
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : fd(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }
  void close() noexcept;
};

// A file being read from start to end. Its bytes are taken in chunks as the
// lines are read, so a file of any size costs one chunk of memory.
struct InputFile {
  std::string name;          // the name it was found under
  FileDescriptor source;     // closed once the file has given all its bytes
  std::vector<char> buffer;  // bytes taken from the file, not yet read
  std::size_t position = 0;  // the next byte of buffer
  bool drained = false;      // nothing more comes from the file
  long lineNumber = 0;       // lines read so far
};

// Opens a regular file for reading. A name that does not exist opens the one
// file of that directory whose name matches it ignoring case. A byte-order
// mark at the start is skipped.
InputFile openInput(std::string_view name);
// True when nothing is left or the next byte is 26 (Ctrl-Z).
bool atEnd(InputFile& f);
// The next line (line reading rules of the text rules); "Input past end of
// file" when nothing is left.
std::string readLine(InputFile& f);
// The same rules over bytes in memory (for parsers and fuzzing).
InputFile inputFromBytes(std::string_view name, std::string_view bytes);
// The bytes not yet read, at least `count` of them where the file has so
// many (fewer only at its end); nothing is taken.
std::string_view peekInput(InputFile& f, std::size_t count);
// Every byte not yet read, taken: the file is at its end after.
std::string takeRemainingBytes(InputFile& f);

// A file being written, owned: when its owner goes without closeOutput, the
// file is abandoned (a replacement's temporary file is removed and the old
// file stays; a plain file is closed with what was flushed).
struct OutputFile {
  std::string name;
  FileDescriptor target;
  // Atomic replacement: bytes go to a temporary file in the same directory,
  // renamed over `name` when the file is closed.
  std::string temporaryName;
  int column = 1;  // print column, for the print layout rules
  // Bytes written but not yet handed to the file (up to a flush).
  std::string pending;
  std::uint64_t written = 0;    // bytes in the file
  std::uint64_t recordEnd = 0;  // where the last whole line in the file ends
  bool open() const { return target.fd >= 0; }

  OutputFile() = default;
  // A move hands the file over whole; the one moved from owns nothing.
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
};

// Creates or empties a file for writing.
OutputFile openOutput(std::string_view name);
// Writes to a temporary file in the same directory that replaces `name` only
// at closeOutput, with the permissions of the file it replaces.
OutputFile openOutputReplacing(std::string_view name);
void writeBytes(OutputFile& f, std::string_view bytes);
// Hands every written byte to the file. A write that fails cuts the file
// back to its last whole line before the error ends the program, so a
// reader never meets half a record.
void flushOutput(OutputFile& f);
// Flushes, closes and (for a replacing file) renames into place.
void closeOutput(OutputFile& f);
// Closes without keeping bytes not yet flushed, nor a replacing file's new
// contents (on errors; the destructor does the same).
void abandonOutput(OutputFile& f) noexcept;
// The whole replacement without the error ending anything: the file holds
// `bytes` afterwards, or the old contents stay and the system's text of the
// failure ("Read-only file system", "No space left on device") is returned.
std::optional<std::string> replaceFileBytes(std::string_view name, std::string_view bytes);

// Removes every temporary file of a replacement still in progress. Safe to
// call from a signal handler: the program's handlers call it before they
// end the program, so an interrupted save leaves no file behind.
void removeTemporaryFiles() noexcept;

}  // namespace korvel
