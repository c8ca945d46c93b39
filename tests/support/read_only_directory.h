// Runs a piece of a test in a child process that sees a directory read-only:
// a bind mount of the directory over itself, remounted read-only, in a mount
// namespace of the child's own. Permission bits would not do, since the tests
// may run as root, for whom they stop no write.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace korvel::testing {

// `work` runs in the child with the directory read-only and the current
// directory in it; its text comes back. Empty when this machine does not let
// the test make the mount (no privilege for it): the caller skips.
inline std::optional<std::string> inReadOnlyDirectory(const std::filesystem::path& directory,
                                                      const std::function<std::string()>& work) {
  constexpr int CANNOT_MOUNT = 77;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string path = directory.string();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0 ||
        chdir(path.c_str()) != 0)  // the working directory as the mount shows it
      _exit(CANNOT_MOUNT);
    const std::string text = work();
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = write(pipeEnds[1], text.data() + written, text.size() - written);
      if (n <= 0) _exit(1);
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == CANNOT_MOUNT) return std::nullopt;
  if (WEXITSTATUS(status) != 0)
    return "child failed with status " + std::to_string(WEXITSTATUS(status));
  return text;
}

}  // namespace korvel::testing
