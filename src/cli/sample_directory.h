// Where the sample files of an installed KORVEL are, for --help.
#pragma once

#include <string>
#include <string_view>

namespace korvel::cli {

// The sample directory of the installation the running program belongs to
// (PREFIX/share/korvel beside PREFIX/bin/korvel) when the samples are there,
// so a tree installed under another prefix than the build was configured
// with names its own; otherwise the directory the build installs them in.
std::string sampleDirectory();

// For the line on standard error after the interactive program ended on a
// missing element file (`error` and `file` of its run-time error): where
// the installed samples are and the command that copies them here; empty
// for other errors, or when the samples are not where they should be.
std::string missingSamplesHint(std::string_view error, std::string_view file);

}  // namespace korvel::cli
