/*
 * Finds the sample files starting from the running program's own path and falls back to the
 * directory fixed at build time. The hint for a missing file builds on that search, and prints a
 * copy command only after checking that KORVEL.ORB is really there. File system errors are taken
 * as "not found" through error codes, so a failed lookup leads to the fallback or to an empty
 * hint.
 */
#include "cli/sample_directory.h"

#include <filesystem>
#include <system_error>

#include "cli/build_info.h"
#include "textio/run_time_error.h"

namespace korvel::cli {

std::string sampleDirectory() {
  namespace fs = std::filesystem;
  std::error_code error;
  // On Linux this link names the running executable; where it cannot be read the build's directory
  // is used.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = program.parent_path() / build::SAMPLES_FROM_PROGRAM;
    if (fs::is_regular_file(beside / "KORVEL.ORB", error)) {
      // Resolves links and dots in the joined path, so that the text shows the plain directory.
      const fs::path real = fs::canonical(beside, error);
      if (!error) return real.string();
    }
  }
  return build::SAMPLE_DIRECTORY;
}

namespace {

// A path as a shell reads it back: quoted when it holds anything but the
// usual characters of a path.
std::string shellWord(const std::string& path) {
  if (path.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
      std::string::npos)
    return path;
  std::string quoted = "'";
  // Nothing is special inside single quotes but the quote itself, so it closes the word, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string missingSamplesHint(std::string_view error, std::string_view file) {
  namespace fs = std::filesystem;
  // Only the two files that the samples can supply get a hint; another missing name gives an empty
  // string.
  if (error != errors::FILE_NOT_FOUND || (file != "KORVEL.ORB" && file != "VISUAL.TXT")) return {};
  const std::string directory = sampleDirectory();
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(directory) / "KORVEL.ORB", ec)) return {};
  const std::string d = shellWord(directory);
  return "; the sample files are in " + directory + ", copy them here with: cp " + d +
         "/KORVEL.ORB " + d + "/VISUAL.TXT .";
}

}  // namespace korvel::cli
