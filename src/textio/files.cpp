#include "textio/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "textio/run_time_error.h"

namespace korvel {

namespace {

constexpr std::string_view PATH_FILE_ACCESS = "Path/File access error";

// A name the file system cannot take as given.
bool badName(std::string_view name) {
  return name.empty() || name.find('\0') != std::string_view::npos || name.size() > 4095;
}

// The error text for a failed open of `name`.
[[noreturn]] void raiseOpenError(std::string_view name, int error, bool reading,
                                 std::source_location where = std::source_location::current()) {
  switch (error) {
    case ENOENT: {
      // A missing directory part is a path error, a missing file a file error.
      const std::filesystem::path parent = std::filesystem::path(std::string(name)).parent_path();
      std::error_code ec;
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
        raiseError(errors::PATH_NOT_FOUND, where);
      raiseError(reading ? errors::FILE_NOT_FOUND : errors::PATH_NOT_FOUND, where);
    }
    case ENOTDIR:
      raiseError(errors::PATH_NOT_FOUND, where);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      raiseError(errors::BAD_FILE_NAME, where);
    case EACCES:
    case EPERM:
    case EROFS:
      raiseError(errors::PERMISSION_DENIED, where);
    case EISDIR:
      raiseError(PATH_FILE_ACCESS, where);
    case ENOSPC:
    case EDQUOT:
      raiseError(errors::DISK_FULL, where);
    default:
      raiseError(errors::DEVICE_IO_ERROR, where);
  }
}

[[noreturn]] void raiseWriteError(int error,
                                  std::source_location where = std::source_location::current()) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) raiseError(errors::DISK_FULL, where);
  if (error == EACCES || error == EPERM || error == EROFS) raiseError(errors::PERMISSION_DENIED, where);
  raiseError(errors::DEVICE_IO_ERROR, where);
}

}  // namespace

InputFile openInput(std::string_view name) {
  if (badName(name)) raiseError(errors::BAD_FILE_NAME);
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseOpenError(name, errno, true);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    raiseError(PATH_FILE_ACCESS);
  }
  InputFile f;
  f.name = path;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      raiseOpenError(name, error == EISDIR ? EISDIR : EIO, true);
    }
    if (n == 0) break;
    f.bytes.insert(f.bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return f;
}

InputFile inputFromBytes(std::string_view name, std::string_view bytes) {
  InputFile f;
  f.name = std::string(name);
  f.bytes.assign(bytes.begin(), bytes.end());
  return f;
}

bool atEnd(const InputFile& f) {
  return f.position >= f.bytes.size() || f.bytes[f.position] == 26;
}

std::string readLine(InputFile& f) {
  if (atEnd(f)) raiseError(errors::INPUT_PAST_END);
  std::string line;
  const std::size_t size = f.bytes.size();
  std::size_t i = f.position;
  while (i < size) {
    const char c = f.bytes[i];
    if (c == 26) break;  // Ctrl-Z: the end of the file
    ++i;
    if (c == '\r') {
      if (i < size && f.bytes[i] == '\n') ++i;
      break;
    }
    if (c == '\n') break;  // a lone line feed ends a line too
    if (c != '\0') line.push_back(c);
  }
  f.position = i;
  return line;
}

OutputFile openOutput(std::string_view name) {
  if (badName(name)) raiseError(errors::BAD_FILE_NAME);
  OutputFile f;
  f.name = std::string(name);
  f.handle = std::fopen(f.name.c_str(), "wb");
  if (!f.handle) raiseOpenError(name, errno, false);
  return f;
}

OutputFile openOutputReplacing(std::string_view name) {
  if (badName(name)) raiseError(errors::BAD_FILE_NAME);
  OutputFile f;
  f.name = std::string(name);
  const std::filesystem::path target(f.name);
  std::random_device random;
  for (int attempt = 0; attempt < 20 && !f.handle; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random());
    const std::filesystem::path temporary = target.parent_path() / (target.filename().string() + suffix);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      raiseOpenError(name, errno, false);
    }
    f.temporaryName = temporary.string();
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(f.name.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
    f.handle = ::fdopen(fd, "wb");
    if (!f.handle) {
      ::close(fd);
      ::unlink(f.temporaryName.c_str());
      raiseError(errors::DEVICE_IO_ERROR);
    }
  }
  if (!f.handle) raiseError(errors::DEVICE_IO_ERROR);
  return f;
}

void writeBytes(OutputFile& f, std::string_view bytes) {
  if (!f.handle) raiseError(errors::BAD_FILE_NAME);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.handle) != bytes.size()) {
    const int error = errno;
    abandonOutput(f);
    raiseWriteError(error);
  }
  // Printable bytes advance the print column; control bytes leave it (only
  // a line end returns it to 1).
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 32) ++f.column;
  }
}

void flushOutput(OutputFile& f) {
  if (f.handle && std::fflush(f.handle) != 0) {
    const int error = errno;
    abandonOutput(f);
    raiseWriteError(error);
  }
}

void closeOutput(OutputFile& f) {
  if (!f.handle) return;
  flushOutput(f);
  if (!f.temporaryName.empty() && ::fsync(::fileno(f.handle)) != 0) {
    const int error = errno;
    abandonOutput(f);
    raiseWriteError(error);
  }
  const int closed = std::fclose(f.handle);
  const int error = errno;
  f.handle = nullptr;
  if (closed != 0) {
    if (!f.temporaryName.empty()) ::unlink(f.temporaryName.c_str());
    f.temporaryName.clear();
    raiseWriteError(error);
  }
  if (!f.temporaryName.empty()) {
    if (std::rename(f.temporaryName.c_str(), f.name.c_str()) != 0) {
      const int renameError = errno;
      ::unlink(f.temporaryName.c_str());
      f.temporaryName.clear();
      raiseWriteError(renameError);
    }
    f.temporaryName.clear();
  }
}

void abandonOutput(OutputFile& f) noexcept {
  if (f.handle) std::fclose(f.handle);
  f.handle = nullptr;
  if (!f.temporaryName.empty()) ::unlink(f.temporaryName.c_str());
  f.temporaryName.clear();
}

}  // namespace korvel
