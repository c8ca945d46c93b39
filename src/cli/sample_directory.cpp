#include "cli/sample_directory.h"

#include <filesystem>
#include <system_error>

#include "cli/build_info.h"

namespace korvel::cli {

std::string sampleDirectory() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = program.parent_path() / build::SAMPLES_FROM_PROGRAM;
    if (fs::is_regular_file(beside / "KORVEL.ORB", error)) {
      const fs::path real = fs::canonical(beside, error);
      if (!error) return real.string();
    }
  }
  return build::SAMPLE_DIRECTORY;
}

}  // namespace korvel::cli
