// Preloaded into korvel by the save tests: when the program makes a
// temporary ".tmp" file durable, the signal named by KORVEL_SIGNAL_ON_FSYNC
// arrives, exactly in the middle of the save.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto next = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  const char* signo = std::getenv("KORVEL_SIGNAL_ON_FSYNC");
  if (n > 4 && signo && std::strncmp(target + n - 4, ".tmp", 4) == 0)
    kill(getpid(), std::atoi(signo));
  return next ? next(fd) : 0;
}
