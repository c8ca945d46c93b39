#include "passes/inputs/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace korvel::passes {

namespace {

constexpr int MOST_SYMLINKS = 40;  // as the system follows them

std::string kindProblem(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? systemText(EISDIR) : "not a regular file";
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

}  // namespace

std::string systemText(int error) { return std::strerror(error); }

Result<std::string> readRegularFile(const std::string& path, std::size_t limit, bool* missing) {
  if (missing) *missing = false;
  // Without waiting: a FIFO without a writer must not hold the run.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    // A socket refuses the open; it is no file either.
    if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return Failure{kindProblem(st)};
    if (missing) *missing = error == ENOENT;
    return Failure{systemText(error)};
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    const std::string problem = known ? kindProblem(st) : systemText(errno);
    ::close(fd);
    return Failure{problem};
  }
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    return Failure{"over " + megabytes(limit)};
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::string bytes;
  // Room past the end for a parser that reads ahead (the JSON reader
  // parses in place), so the bytes are never copied.
  bytes.reserve(static_cast<std::size_t>(st.st_size) + 64);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Failure{systemText(error)};
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the limit too.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      ::close(fd);
      return Failure{"over " + megabytes(limit)};
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

Result<std::string> writeTarget(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop <= MOST_SYMLINKS; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) return Failure{systemText(errno)};
      return target;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) return Failure{kindProblem(st)};
      return target;
    }
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size())
      return Failure{systemText(n < 0 ? errno : ENAMETOOLONG)};
    link.resize(static_cast<std::size_t>(n));
    // A relative link is taken from the directory that holds it.
    const std::filesystem::path named(link);
    target =
        named.is_absolute() ? link : (std::filesystem::path(target).parent_path() / named).string();
  }
  return Failure{systemText(ELOOP)};
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace korvel::passes
