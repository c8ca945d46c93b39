// Writing files: plain files that are created or emptied, and replacements
// that appear under their name only once complete. What is written is kept
// in whole lines: a failed write cuts the file back to its last line end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include "textio/files.h"
#include "textio/files_errors.h"
#include "textio/run_time_error.h"

namespace korvel {

namespace {

constexpr std::size_t CHUNK = 64 * 1024;

// The temporary files of replacements in progress, where a signal handler
// can find them: fixed storage, a slot's name complete before it is marked
// in use.
struct TemporarySlot {
  char path[4096 + 64];
  volatile std::sig_atomic_t inUse;
};
constexpr int TEMPORARY_SLOTS = 4;
TemporarySlot g_temporaries[TEMPORARY_SLOTS];

void registerTemporary(const std::string& name) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(name, ec).string();
  if (ec || path.size() >= sizeof g_temporaries[0].path) return;
  for (TemporarySlot& slot : g_temporaries) {
    if (slot.inUse) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.inUse = 1;
    return;
  }
}

void unregisterTemporary(const std::string& name) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(name, ec).string();
  for (TemporarySlot& slot : g_temporaries) {
    if (slot.inUse && path == slot.path) {
      slot.inUse = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
  }
}

// Removes a replacement's temporary file and forgets it.
void discardTemporary(OutputFile& f) noexcept {
  if (f.temporaryName.empty()) return;
  ::unlink(f.temporaryName.c_str());
  try {
    unregisterTemporary(f.temporaryName);
  } catch (...) {  // no memory for the name: the slot stays, naming a file that is gone
  }
  f.temporaryName.clear();
}

// Hands the pending bytes to the file. On a failure the file is cut back to
// the end of its last whole line, then closed, and the error raised.
void writePending(OutputFile& f) {
  std::size_t done = 0;
  int error = 0;
  while (done < f.pending.size()) {
    const ssize_t n = ::write(f.target.fd, f.pending.data() + done, f.pending.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    const std::string_view chunk(f.pending.data() + done, static_cast<std::size_t>(n));
    const std::size_t lineEnd = chunk.rfind('\n');
    if (lineEnd != std::string_view::npos) f.recordEnd = f.written + lineEnd + 1;
    f.written += static_cast<std::uint64_t>(n);
    done += static_cast<std::size_t>(n);
  }
  if (error == 0) {
    f.pending.clear();
    return;
  }
  if (f.written != f.recordEnd) (void)::ftruncate(f.target.fd, static_cast<off_t>(f.recordEnd));
  const std::string name = f.name;
  abandonOutput(f);
  file_errors::raiseWriteError(name, error);
}

// Opens for writing without waiting: a FIFO with no reader is an error, not
// a hang.
int openForWriting(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | flags, mode);
  if (fd >= 0) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name(std::move(other.name)),
      target(std::move(other.target)),
      temporaryName(std::exchange(other.temporaryName, std::string())),
      column(std::exchange(other.column, 1)),
      pending(std::exchange(other.pending, std::string())),
      written(std::exchange(other.written, 0)),
      recordEnd(std::exchange(other.recordEnd, 0)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    abandonOutput(*this);
    name = std::move(other.name);
    target = std::move(other.target);
    temporaryName = std::exchange(other.temporaryName, std::string());
    column = std::exchange(other.column, 1);
    pending = std::exchange(other.pending, std::string());
    written = std::exchange(other.written, 0);
    recordEnd = std::exchange(other.recordEnd, 0);
  }
  return *this;
}

OutputFile::~OutputFile() { abandonOutput(*this); }

OutputFile openOutput(std::string_view name) {
  if (file_errors::badName(name)) raiseFileError(errors::BAD_FILE_NAME, name);
  OutputFile f;
  f.name = std::string(name);
  const int fd = openForWriting(f.name, O_CREAT | O_TRUNC | O_NOCTTY, 0666);
  if (fd < 0) file_errors::raiseOpenError(name, errno, false);
  f.target = FileDescriptor(fd);
  return f;
}

OutputFile openOutputReplacing(std::string_view name) {
  if (file_errors::badName(name)) raiseFileError(errors::BAD_FILE_NAME, name);
  OutputFile f;
  f.name = std::string(name);
  const std::filesystem::path target(f.name);
  std::random_device random;
  for (int attempt = 0; attempt < 20 && !f.open(); ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random());
    const std::filesystem::path temporary =
        target.parent_path() / (target.filename().string() + suffix);
    const int fd = openForWriting(temporary.string(), O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      file_errors::raiseOpenError(name, errno, false);
    }
    f.target = FileDescriptor(fd);
    f.temporaryName = temporary.string();
    registerTemporary(f.temporaryName);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(f.name.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
  }
  if (!f.open()) raiseFileError(errors::DEVICE_IO_ERROR, name);
  return f;
}

void writeBytes(OutputFile& f, std::string_view bytes) {
  if (!f.open()) raiseFileError(errors::BAD_FILE_NAME, f.name);
  f.pending.append(bytes);
  // Printable bytes advance the print column; control bytes leave it (only
  // a line end returns it to 1).
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 32) ++f.column;
  }
  if (f.pending.size() >= CHUNK) writePending(f);
}

void flushOutput(OutputFile& f) {
  if (f.open()) writePending(f);
}

void closeOutput(OutputFile& f) {
  if (!f.open()) return;
  writePending(f);
  if (!f.temporaryName.empty() && ::fsync(f.target.fd) != 0) {
    const int error = errno;
    abandonOutput(f);
    file_errors::raiseWriteError(f.name, error);
  }
  const int closed = ::close(f.target.fd);
  const int error = errno;
  f.target.fd = -1;
  if (closed != 0 && error != EINTR) {
    discardTemporary(f);
    file_errors::raiseWriteError(f.name, error);
  }
  if (!f.temporaryName.empty()) {
    if (std::rename(f.temporaryName.c_str(), f.name.c_str()) != 0) {
      const int renameError = errno;
      discardTemporary(f);
      file_errors::raiseWriteError(f.name, renameError);
    }
    unregisterTemporary(f.temporaryName);
    f.temporaryName.clear();
  }
}

void abandonOutput(OutputFile& f) noexcept {
  f.pending.clear();
  f.target.close();
  discardTemporary(f);
}

void removeTemporaryFiles() noexcept {
  for (TemporarySlot& slot : g_temporaries) {
    if (slot.inUse) ::unlink(slot.path);
  }
}

std::optional<std::string> replaceFileBytes(std::string_view name, std::string_view bytes) {
  OutputFile file;
  try {
    file = openOutputReplacing(name);
    writeBytes(file, bytes);
    closeOutput(file);
  } catch (const RunTimeError& e) {
    abandonOutput(file);
    return e.systemError != 0 ? std::string(std::strerror(e.systemError)) : e.text;
  }
  return std::nullopt;
}

}  // namespace korvel
