// Files as `korvel passes` meets them: read only when they are regular files
// (opened without waiting, so a FIFO cannot hold the run, and bounded, so a
// device cannot fill the memory), written only over a regular file or where
// nothing is.
#pragma once

#include <cstddef>
#include <string>

#include "text/result.h"

namespace korvel::passes {

// The system's own text for an errno value ("Read-only file system").
std::string systemText(int error);

// The whole of a regular file of at most `limit` bytes, or why not: "not a
// regular file", "over N MB" or the system's text ("Is a directory").
// `missing`, when given, tells whether nothing is at the path.
Result<std::string> readRegularFile(const std::string& path, std::size_t limit,
                                    bool* missing = nullptr);

// Where a replacement of `path` may go: the path itself or the file its
// symlinks name, when that is a regular file or nothing; a directory,
// device, FIFO or socket is a failure that says which.
Result<std::string> writeTarget(const std::string& path);

// True when both names reach one existing file (the same device and inode).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace korvel::passes
