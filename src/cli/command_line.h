// The command line of korvel: --help, --version and the subcommands. The
// program without arguments is the interactive one and never comes here.
#pragma once

namespace korvel::cli {

// Runs what the arguments ask for and returns the exit status: 0 done,
// 1 a file could not be read or written, 2 a usage error.
int runCommandLine(int argc, char** argv);

}  // namespace korvel::cli
