/*
 * Saves changed settings as one read, change and write under an exclusive lock on the station
 * file's directory. saveStationChanges takes the lock before it reads and holds it until it
 * returns, so a second run starts from what the first one wrote. The lock is advisory and holds
 * back only those who also take it. It sits on the directory because a lock on the file would stay
 * with the old file once that is replaced.
 */
#include "passes/inputs/station_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "passes/inputs/regular_files.h"

namespace korvel::passes {

namespace {

// An open directory holding an advisory lock, released when it goes.
struct DirectoryLock {
  int fd = -1;
  DirectoryLock() = default;
  // A copy would close the same descriptor a second time, so copying is ruled out.
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
};

// Takes the lock, trying again until `waitSeconds` have passed.
Status lockDirectory(const std::string& directory, double waitSeconds, DirectoryLock& lock) {
  // The descriptor goes into `lock` at once, so each return below leaves its closing to the
  // destructor. O_CLOEXEC keeps a program started by exec from inheriting it and holding the lock
  // on.
  lock.fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd < 0) return Failure{"cannot lock " + directory + ": " + systemText(errno)};
  using Clock = std::chrono::steady_clock;
  // A steady clock keeps the wait unaffected by changes to the system's time.
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(waitSeconds));
  for (;;) {
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) return Done{};
    // A lock held elsewhere or a signal is worth another try; other errors end the wait at once.
    if (errno != EWOULDBLOCK && errno != EINTR)
      return Failure{"cannot lock " + directory + ": " + systemText(errno)};
    // Tested after the attempt, so a wait of 0 seconds still tries once.
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", waitSeconds);
  return Failure{"another run is saving the station in " + directory + "; gave up after " +
                 seconds + " seconds, nothing saved"};
}

}  // namespace

void applyChanges(const StationChanges& c, StationSettings& s) {
  // The locator is replaced along with the site, even by an empty one; an old locator left behind
  // would be written in place of the new coordinates.
  if (c.observer) {
    s.observer = c.observer;
    s.observerLocator = c.observerLocator;
  }
  if (c.elementFiles) s.elementFiles = *c.elementFiles;
  if (c.transmitter) s.transmitter = c.transmitter;
  if (c.minimumElevation) s.minimumElevation = c.minimumElevation;
  if (c.model) s.model = c.model;
  if (c.dialHz) s.dialHz = c.dialHz;
  if (c.mode) s.mode = c.mode;
  if (c.passbandLowHz) s.passbandLowHz = c.passbandLowHz;
  if (c.passbandHighHz) s.passbandHighHz = c.passbandHighHz;
  if (c.earthOrientation) s.earthOrientation = *c.earthOrientation;
  if (c.utc) s.utc = c.utc;
  if (c.timeDown) s.timeDown = c.timeDown;
}

Status saveStationChanges(const std::string& path, const StationChanges& changes,
                          double waitSeconds) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  // A bare "station.toml" has no parent path, and the lock needs a directory to open.
  if (directory.empty()) directory = ".";
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return Failure{"cannot create " + directory.string() + ": " + systemText(ec.value())};
  DirectoryLock lock;
  if (const Status locked = lockDirectory(directory.string(), waitSeconds, lock); !locked)
    return locked;
  // The file as it is now, after any save that held the lock before.
  const StationRead read = readStationFile(path);
  // A file that cannot be read or has a mistake in it is left as it is, not overwritten. A missing
  // one starts from empty settings.
  if (!read) return Failure{read.message()};
  StationSettings settings = read->value_or(StationSettings{});
  applyChanges(changes, settings);
  return writeStationFile(path, settings);
}

}  // namespace korvel::passes
