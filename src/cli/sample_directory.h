// Where the sample files of an installed KORVEL are, for --help.
#pragma once

#include <string>

namespace korvel::cli {

// The sample directory of the installation the running program belongs to
// (PREFIX/share/korvel beside PREFIX/bin/korvel) when the samples are there,
// so a tree installed under another prefix than the build was configured
// with names its own; otherwise the directory the build installs them in.
std::string sampleDirectory();

}  // namespace korvel::cli
