// Reading text files: the open (regular files only, the name found ignoring
// case when it is not there as given), the chunks taken from the file and
// the line reading rules.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "textio/files.h"
#include "textio/files_errors.h"
#include "textio/run_time_error.h"

namespace korvel {

namespace {

constexpr std::size_t CHUNK = 64 * 1024;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char CTRL_Z = 26;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// The one name in the directory of `path` that equals its last part ignoring
// case, as a path; empty when there is none. Two or more cannot be told
// apart: the file counts as not found.
std::string matchIgnoringCase(const std::string& path) {
  const std::filesystem::path asked(path);
  const std::string wanted = asked.filename().string();
  if (wanted.empty()) return {};
  const std::filesystem::path directory = asked.has_parent_path() ? asked.parent_path() : ".";
  std::error_code ec;
  std::filesystem::directory_iterator entries(directory, ec);
  if (ec) return {};
  std::string found;
  int matches = 0;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string candidate = entry.path().filename().string();
    if (!equalIgnoringCase(candidate, wanted)) continue;
    ++matches;
    found = (asked.has_parent_path() ? (asked.parent_path() / candidate)
                                     : std::filesystem::path(candidate))
                .string();
  }
  if (matches > 1)
    raiseFileError(errors::FILE_NOT_FOUND, path, "more than one name matches it ignoring case");
  return found;
}

// Opens without waiting: a FIFO without a writer must not hold the program.
int openWithoutWaiting(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Takes the next chunk of the file into the buffer, after the bytes not yet
// read; false when the file has nothing more.
bool fill(InputFile& f) {
  if (f.drained) return false;
  if (f.position > 0) {
    f.buffer.erase(f.buffer.begin(), f.buffer.begin() + static_cast<std::ptrdiff_t>(f.position));
    f.position = 0;
  }
  const std::size_t kept = f.buffer.size();
  f.buffer.resize(kept + CHUNK);
  ssize_t n = 0;
  do {
    n = ::read(f.source.fd, f.buffer.data() + kept, CHUNK);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    f.buffer.resize(kept);
    raiseFileError(errors::DEVICE_IO_ERROR, f.name);
  }
  f.buffer.resize(kept + static_cast<std::size_t>(n));
  if (n == 0) {
    f.drained = true;
    f.source.close();
  }
  return n > 0;
}

// A UTF-8 byte-order mark that some editors put in front of a text file is
// not part of its first line.
void skipByteOrderMark(InputFile& f) {
  while (f.buffer.size() - f.position < BYTE_ORDER_MARK.size() && fill(f)) {
  }
  const std::string_view start(f.buffer.data() + f.position, f.buffer.size() - f.position);
  if (start.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
    f.position += BYTE_ORDER_MARK.size();
}

}  // namespace

InputFile openInput(std::string_view name) {
  using namespace file_errors;
  if (badName(name)) raiseFileError(errors::BAD_FILE_NAME, name);
  std::string path(name);
  int fd = openWithoutWaiting(path);
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT) raiseOpenError(name, error, true);
    // The name as asked is not there: the one name that matches it
    // ignoring case, if any.
    path = matchIgnoringCase(path);
    if (path.empty()) raiseOpenError(name, error, true);
    fd = openWithoutWaiting(path);
    if (fd < 0) raiseOpenError(path, errno, true);
  }
  InputFile f;
  f.name = path;
  f.source = FileDescriptor(fd);
  // Only a regular file has an end: a FIFO, a terminal or a device such as
  // /dev/zero could keep the program reading or waiting for ever.
  struct stat st {};
  if (::fstat(fd, &st) != 0) raiseOpenError(path, errno, true);
  if (S_ISDIR(st.st_mode)) raiseFileError(errors::PATH_FILE_ACCESS, path, "a directory");
  if (!S_ISREG(st.st_mode)) raiseFileError(errors::PATH_FILE_ACCESS, path, "not a regular file");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  skipByteOrderMark(f);
  return f;
}

InputFile inputFromBytes(std::string_view name, std::string_view bytes) {
  InputFile f;
  f.name = std::string(name);
  f.buffer.assign(bytes.begin(), bytes.end());
  f.drained = true;
  skipByteOrderMark(f);
  return f;
}

std::string_view peekInput(InputFile& f, std::size_t count) {
  while (f.buffer.size() - f.position < count && fill(f)) {
  }
  return {f.buffer.data() + f.position, f.buffer.size() - f.position};
}

std::string takeRemainingBytes(InputFile& f) {
  while (fill(f)) {
  }
  std::string bytes(f.buffer.data() + f.position, f.buffer.size() - f.position);
  f.buffer.clear();
  f.position = 0;
  return bytes;
}

bool atEnd(InputFile& f) {
  if (f.position >= f.buffer.size() && !fill(f)) return true;
  return f.buffer[f.position] == CTRL_Z;
}

std::string readLine(InputFile& f) {
  if (atEnd(f)) raiseFileError(errors::INPUT_PAST_END, f.name);
  ++f.lineNumber;
  std::string line;
  for (;;) {
    if (f.position >= f.buffer.size() && !fill(f)) break;  // a last line without its end
    const char* bytes = f.buffer.data();
    const std::size_t size = f.buffer.size();
    std::size_t i = f.position;
    while (i < size) {
      const char c = bytes[i];
      if (c == '\r' || c == '\n' || c == CTRL_Z || c == '\0') break;
      ++i;
    }
    line.append(bytes + f.position, i - f.position);
    f.position = i;
    if (i == size) continue;
    const char c = bytes[i];
    if (c == CTRL_Z) break;  // the end of the file; atEnd sees it next
    ++f.position;
    if (c == '\0') continue;  // NUL bytes are dropped
    // A carriage return takes a line feed right after it along; a lone line
    // feed ends a line too.
    if (c == '\r' && (f.position < f.buffer.size() || fill(f)) && f.buffer[f.position] == '\n')
      ++f.position;
    break;
  }
  return line;
}

}  // namespace korvel
