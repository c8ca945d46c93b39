// The texts of --help and --version.
#pragma once

#include <string>

namespace korvel::cli {

std::string korvelUsage();
std::string passesUsage();
std::string flagUsage();
std::string identifyUsage();
std::string versionText();

}  // namespace korvel::cli
