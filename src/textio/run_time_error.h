// The one failure type of the program: a run-time error that ends it.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace korvel {

// The error texts the program reports.
namespace errors {
inline constexpr std::string_view FILE_NOT_FOUND = "File not found";
inline constexpr std::string_view BAD_FILE_NAME = "Bad file name";
inline constexpr std::string_view PATH_NOT_FOUND = "Path not found";
inline constexpr std::string_view DISK_FULL = "Disk full";
inline constexpr std::string_view PERMISSION_DENIED = "Permission denied";
inline constexpr std::string_view DEVICE_IO_ERROR = "Device I/O error";
inline constexpr std::string_view PATH_FILE_ACCESS = "Path/File access error";
inline constexpr std::string_view INPUT_PAST_END = "Input past end of file";
inline constexpr std::string_view ILLEGAL_FUNCTION_CALL = "Illegal function call";
inline constexpr std::string_view OVERFLOW = "Overflow";
inline constexpr std::string_view TYPE_MISMATCH = "Type mismatch";
inline constexpr std::string_view BREAK = "*Break*";
}  // namespace errors

struct RunTimeError {
  std::string text;         // such as "File not found"
  std::string location;     // code location, "SSSS:OOOO"
  std::string file = {};    // the file a file error is about, else empty
  std::string detail = {};  // why, when the text alone does not say it
  int systemError = 0;      // the errno of a failed file operation, else 0
};

// Ends the program with a run-time error raised at the caller's location.
[[noreturn]] void raiseError(std::string_view text,
                             std::source_location where = std::source_location::current());
// The same for an error about the file `file`.
[[noreturn]] void raiseFileError(std::string_view text, std::string_view file,
                                 std::string_view detail = {},
                                 std::source_location where = std::source_location::current());

// The keyboard or terminal is gone: nothing more can be typed. Not an error
// of the program; it ends quietly with the display restored.
struct EndOfInput {};

struct Pc;
// Shows the report of a run-time error on the console and waits for one key
// (typed-ahead keys are dropped first). Returns when the key came or input
// ended.
void reportRunTimeError(Pc& pc, const RunTimeError& error);
// The report's first line: text, " in ", "module ", "KORVEL  ", " at address ", location.
std::string runTimeErrorLine(const RunTimeError& error);
// The line for standard error once the terminal is given back: "korvel: ",
// the text and, for a file error, ": " and the file (and the detail in
// parentheses).
std::string runTimeErrorSummary(const RunTimeError& error);

}  // namespace korvel
