// The run-time errors of failed file operations, shared by the reading and
// the writing side of the file layer.
#pragma once

#include <source_location>
#include <string_view>

namespace korvel::file_errors {

// A name the file system cannot take as given.
bool badName(std::string_view name);

// The error of a failed open of `name` (errno `error`).
[[noreturn]] void raiseOpenError(std::string_view name, int error, bool reading,
                                 std::source_location where = std::source_location::current());

// The error of a failed write to `name`.
[[noreturn]] void raiseWriteError(std::string_view name, int error,
                                  std::source_location where = std::source_location::current());

}  // namespace korvel::file_errors
