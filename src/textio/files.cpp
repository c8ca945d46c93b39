// What the reading and the writing side of the file layer share: the owner
// of a file descriptor and the errors of failed file operations.
#include "textio/files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "textio/files_errors.h"
#include "textio/run_time_error.h"

namespace korvel {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

void FileDescriptor::close() noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

namespace file_errors {

bool badName(std::string_view name) {
  return name.empty() || name.find('\0') != std::string_view::npos || name.size() > 4095;
}

namespace {

// The error as the program words it, carrying the system's errno along.
[[noreturn]] void raiseWithErrno(std::string_view text, std::string_view name, int error,
                                 std::string_view detail, std::source_location where) {
  try {
    raiseFileError(text, name, detail, where);
  } catch (RunTimeError& e) {
    e.systemError = error;
    throw;
  }
}

[[noreturn]] void raiseOpenWords(std::string_view name, int error, bool reading,
                                 std::source_location where) {
  switch (error) {
    case ENOENT: {
      // A missing directory part is a path error, a missing file a file error.
      const std::filesystem::path parent = std::filesystem::path(std::string(name)).parent_path();
      std::error_code ec;
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
        raiseFileError(errors::PATH_NOT_FOUND, name, {}, where);
      raiseFileError(reading ? errors::FILE_NOT_FOUND : errors::PATH_NOT_FOUND, name, {}, where);
    }
    case ENOTDIR:
      raiseFileError(errors::PATH_NOT_FOUND, name, {}, where);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      raiseFileError(errors::BAD_FILE_NAME, name, {}, where);
    case EACCES:
    case EPERM:
    case EROFS:
      raiseFileError(errors::PERMISSION_DENIED, name, {}, where);
    case EISDIR:
      raiseFileError(errors::PATH_FILE_ACCESS, name, "a directory", where);
    case ENOSPC:
    case EDQUOT:
      raiseFileError(errors::DISK_FULL, name, {}, where);
    default:
      raiseFileError(errors::DEVICE_IO_ERROR, name, {}, where);
  }
}

}  // namespace

void raiseOpenError(std::string_view name, int error, bool reading, std::source_location where) {
  try {
    raiseOpenWords(name, error, reading, where);
  } catch (RunTimeError& e) {
    e.systemError = error;
    throw;
  }
}

void raiseWriteError(std::string_view name, int error, std::source_location where) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG)
    raiseWithErrno(errors::DISK_FULL, name, error, {}, where);
  if (error == EACCES || error == EPERM || error == EROFS)
    raiseWithErrno(errors::PERMISSION_DENIED, name, error, {}, where);
  raiseWithErrno(errors::DEVICE_IO_ERROR, name, error, {}, where);
}

}  // namespace file_errors

}  // namespace korvel
